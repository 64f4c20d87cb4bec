#pragma once

#include <MeetRecurrenceFrequency.h>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace tollis::app {

// What the event form hands to its opener on Save.
struct EventFormValues
{
    // Trimmed of white space and line breaks at both ends.
    QString title;
    // As typed; may be empty.
    QString description;
    QDateTime start;
    QDateTime end;
    meetings::MeetRecurrenceFrequency frequency = meetings::MeetRecurrenceFrequency::none;
    // 1 Sunday … 7 Saturday; empty unless the frequency is weekly.
    QSet<qint64> weekdays;

    friend bool operator==(const EventFormValues &, const EventFormValues &) = default;
};

// The opener's save action: creates or updates the event, on the main
// thread, and answers nothing when it was saved or the text to show when it
// was not (an empty text too keeps the form open).
using EventSaveAction = std::function<QCoro::Task<std::optional<QString>>(EventFormValues)>;

} // namespace tollis::app
