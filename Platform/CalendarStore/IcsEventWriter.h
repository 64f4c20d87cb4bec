#pragma once

// Changes to one event file, made on libical's tree of the file so that
// everything the store does not read (alarms, attendees, other properties)
// stays as it was.

#include "CalendarStore/CalendarTypes.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <variant>

namespace tollis::platform::ics {

struct WriteOutcome
{
    std::optional<QByteArray> contents; // the file's new contents; nothing when the file goes away
    // A second series split off by "this and all later ones": its UID and contents.
    std::optional<std::pair<QString, QByteArray>> splitOff;
    CalendarEvent saved; // the event as the store now holds it (identifiers filled by the caller)
};

// A new file for `event` with the given UID.
[[nodiscard]] QByteArray newEventFile(const CalendarEvent &event, const QString &uid, const QTimeZone &local);

// Saves `event` into the file `current`. A failure text when the file cannot be read.
[[nodiscard]] std::variant<WriteOutcome, QString> saveIntoFile(const QByteArray &current, const CalendarEvent &event,
                                                               CalendarSpan span, const QString &newUid,
                                                               const QTimeZone &local, int maxIterationsPerRule);

// Removes `event` (with the span) from the file `current`.
[[nodiscard]] std::variant<WriteOutcome, QString> removeFromFile(const QByteArray &current, const CalendarEvent &event,
                                                                 CalendarSpan span, const QTimeZone &local);

} // namespace tollis::platform::ics
