#pragma once

#include <QString>

#include <optional>

namespace tollis::meetings {

// How the series a meeting belongs to repeats.
enum class MeetRecurrenceFrequency { none, daily, weekly, monthly };

// "none", "daily", "weekly", "monthly".
[[nodiscard]] QString rawValue(MeetRecurrenceFrequency frequency);
// The case whose raw value is exactly `text` (case-sensitive), else nothing.
[[nodiscard]] std::optional<MeetRecurrenceFrequency> meetRecurrenceFrequencyFromRawValue(const QString &text);

} // namespace tollis::meetings
