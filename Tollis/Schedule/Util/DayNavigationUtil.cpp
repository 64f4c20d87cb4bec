/*
 * Steps the selected day and checks the bounds. addingDays moves the date into the zone before
 * adding calendar days, and each guard steps first, then compares the stepped instant with its
 * bound.
 */
#include "DayNavigationUtil.h"

namespace tollis::app::DayNavigationUtil {

std::optional<QDateTime> addingDays(const QDateTime &date, int days, const QTimeZone &zone)
{
    if (!date.isValid())
        return std::nullopt;
    const QDateTime moved = date.toTimeZone(zone).addDays(days);
    if (!moved.isValid())
        return std::nullopt;
    return moved;
}

bool canGoBack(const QDateTime &selected, const QDateTime &minDate, const QTimeZone &zone)
{
    const std::optional<QDateTime> before = addingDays(selected, -1, zone);
    if (!before || !minDate.isValid())
        return false;
    // Widening the lower bound to its day's start lets 15:00 step back onto minDate's day even
    // when minDate is 09:00 on that day.
    return *before >= minDate.toTimeZone(zone).date().startOfDay(zone);
}

bool canGoForward(const QDateTime &selected, const QDateTime &maxDate, const QTimeZone &zone)
{
    const std::optional<QDateTime> after = addingDays(selected, 1, zone);
    return after && maxDate.isValid() && *after <= maxDate;
}

} // namespace tollis::app::DayNavigationUtil
