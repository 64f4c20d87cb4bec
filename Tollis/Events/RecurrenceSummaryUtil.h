#pragma once

#include <MeetRecurrenceFrequency.h>

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tollis::app {

// One readable line for a repeat rule, in the user's language: a fixed text
// for every day, the weekend, Monday to Friday and monthly repetition, or
// the listed days ("Every monday, wednesday and friday"). Weekday numbers
// run 1 = Sunday … 7 = Saturday. Texts and day names are looked up on every
// call, in the current locale. Pure; callable from any thread.
class RecurrenceSummaryUtil
{
public:
    RecurrenceSummaryUtil() = delete;

    // Monday first, Sunday last, whatever the locale's first day.
    [[nodiscard]] static const QList<int> &weekdayDisplayOrder();
    [[nodiscard]] static const QSet<qint64> &weekendWeekdays();
    [[nodiscard]] static const QSet<qint64> &businessWeekdays();
    [[nodiscard]] static const QSet<qint64> &allWeekdays();

    // Nothing for a rule that does not repeat, and for a weekly rule without
    // days; the weekdays count only for a weekly rule.
    [[nodiscard]] static std::optional<QString> summary(meetings::MeetRecurrenceFrequency frequency,
                                                        const QSet<qint64> &weekdays);
    // Nothing when no day from 1 to 7 is in the set.
    [[nodiscard]] static std::optional<QString> weeklySummary(const QSet<qint64> &weekdays);
    // The lower-cased full name of `weekday` (1 to 7) in the current locale,
    // as a plural ("sábados") when `spanish`.
    [[nodiscard]] static QString dayName(int weekday, bool spanish);
};

} // namespace tollis::app
