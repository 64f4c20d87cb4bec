#pragma once

#include <QString>

#include <optional>

namespace tollis::meetings {

// Which source holds a meeting: the calendar folder or the backend.
enum class MeetSource { eventKit, backend };

// "eventKit", "backend".
[[nodiscard]] QString rawValue(MeetSource source);
// The case whose raw value is exactly `text` (case-sensitive), else nothing.
[[nodiscard]] std::optional<MeetSource> meetSourceFromRawValue(const QString &text);

} // namespace tollis::meetings
