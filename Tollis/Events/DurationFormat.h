#pragma once

#include <QString>

namespace tollis::app {

// A length of time in abbreviated hours and minutes ("1h 30m", "2h",
// "45m"; "1 h 30 min" in Spanish), in the current locale. Units of zero are
// left out; seconds are dropped; no length (or a negative one) is "0m".
namespace DurationFormat {

[[nodiscard]] QString hoursMinutes(qint64 seconds);

} // namespace DurationFormat

} // namespace tollis::app
