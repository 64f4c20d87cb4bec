/*
 * Converts the recurrence frequency and source enums to and from their raw texts. Each parser
 * tries every case through rawValue, so the two directions cannot disagree.
 */
#include "MeetRecurrenceFrequency.h"
#include "MeetSource.h"

namespace tollis::meetings {

QString rawValue(MeetRecurrenceFrequency frequency)
{
    switch (frequency) {
    case MeetRecurrenceFrequency::none:
        return QStringLiteral("none");
    case MeetRecurrenceFrequency::daily:
        return QStringLiteral("daily");
    case MeetRecurrenceFrequency::weekly:
        return QStringLiteral("weekly");
    case MeetRecurrenceFrequency::monthly:
        return QStringLiteral("monthly");
    }
    // Reached only for a value outside the enumerators, such as one made by a cast, which reads as
    // "none".
    return QStringLiteral("none");
}

std::optional<MeetRecurrenceFrequency> meetRecurrenceFrequencyFromRawValue(const QString &text)
{
    for (auto frequency : {MeetRecurrenceFrequency::none, MeetRecurrenceFrequency::daily,
                           MeetRecurrenceFrequency::weekly, MeetRecurrenceFrequency::monthly}) {
        // The comparison is exact, so "Daily" or " daily" gives nothing.
        if (rawValue(frequency) == text)
            return frequency;
    }
    return std::nullopt;
}

QString rawValue(MeetSource source)
{
    switch (source) {
    case MeetSource::eventKit:
        return QStringLiteral("eventKit");
    case MeetSource::backend:
        return QStringLiteral("backend");
    }
    // The same fallback applies to sources: an out-of-range value reads as "eventKit".
    return QStringLiteral("eventKit");
}

std::optional<MeetSource> meetSourceFromRawValue(const QString &text)
{
    for (auto source : {MeetSource::eventKit, MeetSource::backend}) {
        if (rawValue(source) == text)
            return source;
    }
    return std::nullopt;
}

} // namespace tollis::meetings
