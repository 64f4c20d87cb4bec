#pragma once

#include <MeetEntity.h>

#include <QString>
#include <QTimeZone>

// The texts and layout choice of a day timeline card, in the user's locale
// and the time zone given (a QTimeZone reads its rules once; converting to
// local time asks the C library, which looks at the zone file every time).
namespace tollis::app::DailyEventCardFormat {

// Frames lower than this use the one-line layout.
inline constexpr double compactHeightThreshold = 26;

[[nodiscard]] inline bool isCompact(double frameHeight) { return frameHeight < compactHeightThreshold; }
// Exactly 900 seconds: the one-line layout then leaves the time out.
[[nodiscard]] inline bool isFifteenMinutes(const meetings::MeetEntity &meet) { return meet.metDuration == 900.0; }

// "- 9:00 AM": the one-line layout's start time, in `zone`.
[[nodiscard]] QString compactStartText(const meetings::MeetEntity &meet, const QTimeZone &zone);
// "9:00 AM – 9:45 AM".
[[nodiscard]] QString timeRangeText(const meetings::MeetEntity &meet, const QTimeZone &zone);

} // namespace tollis::app::DailyEventCardFormat
