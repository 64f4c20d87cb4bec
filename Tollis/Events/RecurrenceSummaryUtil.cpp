/*
 * Builds the readable repeat line from a frequency and a weekday set. Daily and monthly rules, and
 * the all-days, weekend and Monday-to-Friday sets, get fixed translated texts. Any other weekly
 * set lists its days Monday first, joined by commas and a translated conjunction. Weekday numbers
 * go through the meetings Weekday helpers for checking and for conversion to Qt's day numbering.
 */
#include "RecurrenceSummaryUtil.h"

#include <Weekday.h>

#include <QLocale>
#include <QStringList>

namespace tollis::app {

using meetings::MeetRecurrenceFrequency;
namespace Weekday = meetings::Weekday;

const QList<int> &RecurrenceSummaryUtil::weekdayDisplayOrder()
{
    // Monday (2) through Saturday (7), then Sunday (1); weekly lists are built in this order.
    static const QList<int> order = {2, 3, 4, 5, 6, 7, 1};
    return order;
}

const QSet<qint64> &RecurrenceSummaryUtil::weekendWeekdays()
{
    static const QSet<qint64> days = {1, 7};
    return days;
}

const QSet<qint64> &RecurrenceSummaryUtil::businessWeekdays()
{
    static const QSet<qint64> days = {2, 3, 4, 5, 6};
    return days;
}

const QSet<qint64> &RecurrenceSummaryUtil::allWeekdays()
{
    static const QSet<qint64> days = {1, 2, 3, 4, 5, 6, 7};
    return days;
}

std::optional<QString> RecurrenceSummaryUtil::summary(MeetRecurrenceFrequency frequency, const QSet<qint64> &weekdays)
{
    switch (frequency) {
    case MeetRecurrenceFrequency::none:
        return std::nullopt;
    case MeetRecurrenceFrequency::daily:
        return qtTrId("create-event-repeat-all-days");
    case MeetRecurrenceFrequency::weekly:
        return weeklySummary(weekdays);
    case MeetRecurrenceFrequency::monthly:
        return qtTrId("create-event-repeat-monthly");
    }
    // Reached only for a frequency value outside the four cases.
    return std::nullopt;
}

std::optional<QString> RecurrenceSummaryUtil::weeklySummary(const QSet<qint64> &weekdays)
{
    if (weekdays.isEmpty())
        return std::nullopt;
    // A weekly set holding all seven days reads with the same text as a daily rule.
    if (weekdays == allWeekdays())
        return qtTrId("create-event-repeat-all-days");
    if (weekdays == weekendWeekdays())
        return qtTrId("create-event-repeat-weekend");
    if (weekdays == businessWeekdays())
        return qtTrId("create-event-repeat-weekdays");

    // Every regional Spanish counts; a locale without a language reads as English.
    const bool spanish = QLocale().language() == QLocale::Spanish;
    QStringList names;
    for (const int weekday : weekdayDisplayOrder()) {
        if (weekdays.contains(weekday))
            names.append(dayName(weekday, spanish));
    }
    // Empty when the set holds only numbers outside 1 to 7.
    if (names.isEmpty())
        return std::nullopt;
    // With {2, 4, 6} the last name stays alone and the others join with commas, giving "monday,
    // wednesday", the conjunction, then "friday"; a single day gets no conjunction.
    QString list = names.takeLast();
    if (!names.isEmpty())
        list = names.join(QStringLiteral(", ")) + QLatin1Char(' ') + qtTrId("create-event-repeat-list-conjunction")
               + QLatin1Char(' ') + list;
    return qtTrId("create-event-repeat-every-day-format").arg(list);
}

QString RecurrenceSummaryUtil::dayName(int weekday, bool spanish)
{
    if (!Weekday::isValid(weekday))
        return {};
    QString name = QLocale().dayName(Weekday::toQt(weekday), QLocale::LongFormat).toLower();
    // Spanish plurals: a name not already ending in s gains one, and a name ending in s stays as
    // it is.
    if (spanish && !name.endsWith(QLatin1Char('s')))
        name += QLatin1Char('s');
    return name;
}

} // namespace tollis::app
