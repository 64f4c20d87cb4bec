#pragma once

#include "MeetRecurrenceFrequency.h"

#include <QSet>
#include <QString>

#include <optional>

namespace tollis::meetings {

// The backend's repeat codes ("never", "every_day", "every_week",
// "every_month") and weekday lists ("mon|wed|sun") against meetings.
class MeetRecurrenceRemoteMapper
{
public:
    MeetRecurrenceRemoteMapper() = delete;

    [[nodiscard]] static QString toRemoteRepeat(MeetRecurrenceFrequency frequency);
    // Anything but the three exact repeating codes reads as none.
    [[nodiscard]] static MeetRecurrenceFrequency toLocalFrequency(const std::optional<QString> &code);
    // The codes of the numbers held, Monday first, joined by "|"; numbers
    // outside 1 to 7 are left out.
    [[nodiscard]] static QString toRemoteCustomRepeat(const QSet<qint64> &weekdays);
    // Pieces between "|" that are codes; the rest is dropped.
    [[nodiscard]] static QSet<qint64> toLocalWeekdays(const std::optional<QString> &codes);
};

} // namespace tollis::meetings
