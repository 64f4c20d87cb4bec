#pragma once

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace tollis::app {

// The calendar a screen computes days in: its time zone, its locale (names,
// digits) and its first day of the week, numbered 1 = Sunday … 7 = Saturday
// as the domain numbers weekdays. The user's is the local zone, QLocale()
// and that locale's first day; tests pin their own.
struct CalendarContext
{
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    QLocale locale;
    int firstWeekday = 1;

    // The user's current calendar.
    [[nodiscard]] static CalendarContext current();

    // A context for `locale` in `zone`, with that locale's first weekday.
    [[nodiscard]] static CalendarContext make(const QTimeZone &zone, const QLocale &locale);

    // The start of `date`'s day in the zone (after a gap at midnight, the
    // first moment that exists).
    [[nodiscard]] QDateTime startOfDay(const QDate &date) const { return date.startOfDay(timeZone); }
    // The calendar date of `instant` in the zone.
    [[nodiscard]] QDate dateOf(const QDateTime &instant) const { return instant.toTimeZone(timeZone).date(); }
};

} // namespace tollis::app
