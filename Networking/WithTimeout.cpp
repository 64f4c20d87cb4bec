#include "WithTimeout.h"

#include <cmath>

namespace tollis::networking::detail {

std::optional<std::chrono::nanoseconds> timeLimit(double seconds)
{
    // Truncated toward zero to whole nanoseconds, so a limit between -1 and 0
    // is no wait at all; so is any negative limit, and one that is no number.
    if (std::isnan(seconds))
        return std::chrono::nanoseconds(0);
    const double nanoseconds = std::trunc(seconds * 1e9);
    if (nanoseconds <= 0)
        return std::chrono::nanoseconds(0);
    // The largest count a steady-clock duration holds; beyond it (infinity
    // included) the wait has no end.
    if (nanoseconds >= 9.2e18)
        return std::nullopt;
    return std::chrono::nanoseconds(static_cast<std::chrono::nanoseconds::rep>(nanoseconds));
}

} // namespace tollis::networking::detail
