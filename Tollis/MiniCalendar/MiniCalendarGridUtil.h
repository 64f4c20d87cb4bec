#pragma once

#include "CalendarContext.h"
#include "MiniCalendarDayCellEntity.h"

#include <QList>
#include <QStringList>

namespace tollis::app {

// The days the mini calendar shows for a month: six weeks of seven days from
// the calendar's first weekday on or before the 1st, and the weekday
// initials in the same order. Pure calendar arithmetic: day by day in the
// calendar (never 86,400 seconds), each cell the start of its own day.
class MiniCalendarGridUtil
{
public:
    MiniCalendarGridUtil() = delete;

    static constexpr int cellCount = 42;

    // The cells of the month holding `month` (any instant in it), in order.
    [[nodiscard]] static QList<MiniCalendarDayCellEntity> daysGrid(const QDateTime &month, const CalendarContext &calendar,
                                                                   const QDateTime &today);
    // The narrow stand-alone weekday names, from the calendar's first
    // weekday on; Sunday first when that weekday is not 1…7.
    [[nodiscard]] static QStringList orderedWeekdaySymbols(const CalendarContext &calendar);
};

} // namespace tollis::app
