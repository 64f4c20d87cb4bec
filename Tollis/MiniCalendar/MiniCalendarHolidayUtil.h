#pragma once

#include "CalendarContext.h"
#include "MiniCalendarHolidayMarkEntity.h"

#include <QString>

namespace tollis::app {

// Reads the user's holiday calendars for a period and returns their events
// as coloured marks keyed by the start of the day each starts on. A calendar
// is a holiday calendar by its title (subscriptions that a synchroniser
// keeps, such as "Festivos de España"). Holidays count only with an enabled
// calendar account and full access to the calendar folder, and never from a
// hidden calendar. Never fails: anything that cannot be read gives fewer
// marks. Synchronous (registry, keyring, calendar files): run it on the
// worker pool.
class MiniCalendarHolidayUtil
{
public:
    MiniCalendarHolidayUtil() = delete;

    [[nodiscard]] static MiniCalendarHolidayMarks loadHolidayMarks(const QDateTime &from, const QDateTime &to,
                                                                   const CalendarContext &calendar);

    // At least one registered calendar account is switched on. Reading the
    // accounts also rewrites the enabled-accounts mirror.
    [[nodiscard]] static bool hasEnabledEventKitAccount();
    // The title, lower-cased, holds "holiday", "festivo" or "feriado".
    [[nodiscard]] static bool isHolidayCalendar(const QString &title);
    // At most four words (split at U+0020 only); a word ending in ":" becomes
    // its first three characters upper-cased and the colon.
    [[nodiscard]] static QString shortTitle(const QString &title);
};

} // namespace tollis::app
