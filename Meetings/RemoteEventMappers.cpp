/*
 * Converts recurrence settings between the domain and the backend's text codes. Frequencies map to
 * and from repeat names, and weekday sets map to and from a '|'-joined list of three-letter day
 * codes. Weekday numbers use the domain count, 1 = Sunday to 7 = Saturday, so a day's code sits at
 * its number minus one in the table.
 */
#include "MeetRecurrenceRemoteMapper.h"
#include "MeetWeekdayCodeMapper.h"

#include <QStringList>

namespace tollis::meetings {

namespace {

constexpr const char *kCodes[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

} // namespace

const QList<qint64> &MeetWeekdayCodeMapper::weekdayOrder()
{
    // Monday first and Sunday last, so the set {1, 2} is sent as "mon|sun".
    static const QList<qint64> order = {2, 3, 4, 5, 6, 7, 1};
    return order;
}

std::optional<QString> MeetWeekdayCodeMapper::code(qint64 weekday)
{
    // Numbers outside 1 to 7 have no code.
    if (weekday < 1 || weekday > 7)
        return std::nullopt;
    return QString::fromLatin1(kCodes[weekday - 1]);
}

std::optional<qint64> MeetWeekdayCodeMapper::weekday(const QString &code)
{
    for (qint64 day = 1; day <= 7; ++day) {
        if (code == QLatin1String(kCodes[day - 1]))
            return day;
    }
    return std::nullopt;
}

QString MeetRecurrenceRemoteMapper::toRemoteRepeat(MeetRecurrenceFrequency frequency)
{
    switch (frequency) {
    case MeetRecurrenceFrequency::none:
        return QStringLiteral("never");
    case MeetRecurrenceFrequency::daily:
        return QStringLiteral("every_day");
    case MeetRecurrenceFrequency::weekly:
        return QStringLiteral("every_week");
    case MeetRecurrenceFrequency::monthly:
        return QStringLiteral("every_month");
    }
    // Reached only for a value outside the four named cases.
    return QStringLiteral("never");
}

MeetRecurrenceFrequency MeetRecurrenceRemoteMapper::toLocalFrequency(const std::optional<QString> &code)
{
    if (!code)
        return MeetRecurrenceFrequency::none;
    if (*code == QLatin1String("every_day"))
        return MeetRecurrenceFrequency::daily;
    if (*code == QLatin1String("every_week"))
        return MeetRecurrenceFrequency::weekly;
    if (*code == QLatin1String("every_month"))
        return MeetRecurrenceFrequency::monthly;
    // Any other code, "never" included, means no recurrence.
    return MeetRecurrenceFrequency::none;
}

QString MeetRecurrenceRemoteMapper::toRemoteCustomRepeat(const QSet<qint64> &weekdays)
{
    QStringList codes;
    for (const qint64 day : MeetWeekdayCodeMapper::weekdayOrder()) {
        if (weekdays.contains(day))
            codes.append(*MeetWeekdayCodeMapper::code(day));
    }
    return codes.join(QLatin1Char('|'));
}

QSet<qint64> MeetRecurrenceRemoteMapper::toLocalWeekdays(const std::optional<QString> &codes)
{
    QSet<qint64> weekdays;
    if (!codes)
        return weekdays;
    // Empty pieces are skipped, unknown codes are dropped and repeats collapse in the set, so
    // "mon||xyz|mon" gives {2}.
    for (const QString &piece : codes->split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (const auto day = MeetWeekdayCodeMapper::weekday(piece))
            weekdays.insert(*day);
    }
    return weekdays;
}

} // namespace tollis::meetings
