#pragma once

#include <QLocale>
#include <QString>

#include <optional>

// The rules of the visible-hours steppers: the start hour takes 0…end−1 and
// the end hour start+1…23, so that 0 ≤ start < end ≤ 23 holds through the
// control. Stored values outside those (settings changed by hand) are shown
// as they are; a range that would be empty becomes its stepper's full range.
namespace tollis::app::VisibleHoursUtil {

inline constexpr int defaultStartHour = 5;
inline constexpr int defaultEndHour = 21;
inline constexpr int lowestStartHour = 0;
inline constexpr int highestStartHour = 22;
inline constexpr int lowestEndHour = 1;
inline constexpr int highestEndHour = 23;

struct HourRange
{
    int lowest = 0;
    int highest = 0;

    [[nodiscard]] bool contains(int hour) const { return hour >= lowest && hour <= highest; }
    friend bool operator==(const HourRange &, const HourRange &) = default;
};

[[nodiscard]] HourRange startRange(int endHour);
[[nodiscard]] HourRange endRange(int startHour);

// One click of a stepper's arrow from `value`: one step up (or down),
// nothing when the arrow points out of `range`. A stored value outside the
// range comes back to the range's nearer edge in one click.
[[nodiscard]] std::optional<int> stepUp(int value, const HourRange &range);
[[nodiscard]] std::optional<int> stepDown(int value, const HourRange &range);

// The locale's short time of hour:00 ("5:00 AM", "05:00"); an hour that is
// not one of the day's is shown as its number.
[[nodiscard]] QString hourText(int hour, const QLocale &locale = QLocale());

} // namespace tollis::app::VisibleHoursUtil
