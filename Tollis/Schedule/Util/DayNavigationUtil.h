#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

// Stepping the schedule's selected day within its reachable range. Days are
// calendar days in `zone`; a step keeps the time of day.
namespace tollis::app::DayNavigationUtil {

// `date` moved by `days` calendar days at the same time of day; nothing when
// that day cannot be reached (beyond the calendar's range).
[[nodiscard]] std::optional<QDateTime> addingDays(const QDateTime &date, int days, const QTimeZone &zone);

// The day before is at or after the start of `minDate`'s day.
[[nodiscard]] bool canGoBack(const QDateTime &selected, const QDateTime &minDate, const QTimeZone &zone);
// The day after is at or before `maxDate` itself (not the end of its day).
[[nodiscard]] bool canGoForward(const QDateTime &selected, const QDateTime &maxDate, const QTimeZone &zone);

} // namespace tollis::app::DayNavigationUtil
