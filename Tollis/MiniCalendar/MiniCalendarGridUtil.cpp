/*
 * Builds the 42-cell grid by stepping one calendar date at a time from the first weekday on or
 * before the 1st, turning each date into the start of its day in the calendar. It also rotates the
 * narrow weekday names into the same order.
 */
#include "MiniCalendarGridUtil.h"

#include <Weekday.h>

namespace tollis::app {

namespace Weekday = meetings::Weekday;

QList<MiniCalendarDayCellEntity> MiniCalendarGridUtil::daysGrid(const QDateTime &month, const CalendarContext &calendar,
                                                                const QDateTime &today)
{
    const QDate shown = calendar.dateOf(month);
    if (!shown.isValid())
        return {};
    const QDate first(shown.year(), shown.month(), 1);
    // The same Sunday fallback as orderedWeekdaySymbols, so the header and the grid agree.
    const int firstWeekday = Weekday::isValid(calendar.firstWeekday) ? calendar.firstWeekday : 1;
    // Cells before the 1st, with 1 Sunday … 7 Saturday. For example, Saturday 1 Jan 2022 with
    // Sunday first gives (7 − 1 + 7) % 7 = 6.
    const int leading = (Weekday::fromQt(first.dayOfWeek()) - firstWeekday + 7) % 7;
    const QDate todayDate = calendar.dateOf(today);

    QList<MiniCalendarDayCellEntity> cells;
    cells.reserve(cellCount);
    QDate day = first.addDays(-leading);
    // Stops early if a date becomes invalid, so the grid can hold fewer than 42 cells.
    for (int i = 0; i < cellCount && day.isValid(); ++i, day = day.addDays(1)) {
        cells.append(MiniCalendarDayCellEntity{
            .mcdId = calendar.startOfDay(day),
            .mcdDayNumber = day.day(),
            .mcdIsCurrentMonth = day.year() == shown.year() && day.month() == shown.month(),
            .mcdIsToday = day == todayDate,
        });
    }
    return cells;
}

QStringList MiniCalendarGridUtil::orderedWeekdaySymbols(const CalendarContext &calendar)
{
    QStringList symbols; // Sunday … Saturday
    for (int weekday = 1; weekday <= 7; ++weekday)
        symbols << calendar.locale.standaloneDayName(Weekday::toQt(weekday), QLocale::NarrowFormat);
    if (!Weekday::isValid(calendar.firstWeekday))
        return symbols;
    // With firstWeekday 2, k is 1: Monday … Saturday, then Sunday.
    const int k = calendar.firstWeekday - 1;
    return symbols.mid(k) + symbols.mid(0, k);
}

} // namespace tollis::app
