/*
 * Computes the visible-hours steppers' allowed ranges and single-click steps, and formats an hour
 * as the locale's short time.
 */
#include "VisibleHoursUtil.h"

#include "DateFormat.h"

#include <QTime>

#include <algorithm>

namespace tollis::app::VisibleHoursUtil {

HourRange startRange(int endHour)
{
    // With endHour 21 the range is {0, 20}; with endHour 0 it would be {0, -1}, so the full {0,
    // 22} is returned.
    const HourRange range{lowestStartHour, std::min(endHour - 1, highestStartHour)};
    if (range.highest < range.lowest)
        return {lowestStartHour, highestStartHour};
    return range;
}

HourRange endRange(int startHour)
{
    const HourRange range{std::max(startHour + 1, lowestEndHour), highestEndHour};
    if (range.highest < range.lowest)
        return {lowestEndHour, highestEndHour};
    return range;
}

std::optional<int> stepUp(int value, const HourRange &range)
{
    if (value >= range.highest)
        return std::nullopt;
    // Taking the max with lowest pulls an out-of-range value to the edge in one click: value −3 in
    // {0, 20} gives 0.
    return std::max(value + 1, range.lowest);
}

std::optional<int> stepDown(int value, const HourRange &range)
{
    if (value <= range.lowest)
        return std::nullopt;
    return std::min(value - 1, range.highest);
}

QString hourText(int hour, const QLocale &locale)
{
    const QTime time(hour, 0);
    // Hours outside 0…23 make an invalid QTime, so they are shown as plain numbers.
    if (!time.isValid())
        return locale.toString(hour);
    return DateFormat::hourMinute(time, locale);
}

} // namespace tollis::app::VisibleHoursUtil
