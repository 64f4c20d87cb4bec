#pragma once

#include <Qt>

namespace tollis::meetings {

// Weekday numbers. The domain counts 1 = Sunday … 7 = Saturday (the
// calendar's recurrence days, the alarm and widget rules, the mini calendar);
// Qt counts 1 = Monday … 7 = Sunday (QDate::dayOfWeek, QLocale::firstDayOfWeek).
// This is the one place that converts between the two.
namespace Weekday {

// A Qt weekday (1 Monday … 7 Sunday) as a domain weekday (1 Sunday … 7 Saturday).
[[nodiscard]] constexpr int fromQt(int qtDayOfWeek)
{
    return qtDayOfWeek % 7 + 1;
}

[[nodiscard]] constexpr int fromQt(Qt::DayOfWeek day)
{
    return fromQt(int(day));
}

// A domain weekday (1 Sunday … 7 Saturday) as a Qt weekday (1 Monday … 7 Sunday).
[[nodiscard]] constexpr int toQt(int weekday)
{
    return (weekday + 5) % 7 + 1;
}

[[nodiscard]] constexpr bool isValid(int weekday)
{
    return weekday >= 1 && weekday <= 7;
}

} // namespace Weekday

} // namespace tollis::meetings
