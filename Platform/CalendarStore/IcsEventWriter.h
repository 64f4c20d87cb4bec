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

// Why a change was not made; the file stays as it was.
struct WriteFailure
{
    enum Kind {
        Unreadable, // the file cannot be read whole, or must not be rewritten
        NotFound,   // the file no longer holds the event
        Inexact,    // a date of the change cannot be written so that it reads back the same
    };
    Kind kind = Unreadable;
    QString text;
};

// A new file for `event` with the given UID.
[[nodiscard]] std::variant<QByteArray, WriteFailure> newEventFile(const CalendarEvent &event, const QString &uid,
                                                                  const QTimeZone &local);

// Saves `event` into the file `current`, as the file's event with the UID
// `uid` (the first event when absent); every other part of the file stays.
[[nodiscard]] std::variant<WriteOutcome, WriteFailure> saveIntoFile(const QByteArray &current,
                                                                    const std::optional<QString> &uid,
                                                                    const CalendarEvent &event, CalendarSpan span,
                                                                    const QString &newUid, const QTimeZone &local,
                                                                    int maxIterationsPerRule);

// Removes `event` (with the span) from the file `current`; `uid` as for saving.
[[nodiscard]] std::variant<WriteOutcome, WriteFailure> removeFromFile(const QByteArray &current,
                                                                      const std::optional<QString> &uid,
                                                                      const CalendarEvent &event, CalendarSpan span,
                                                                      const QTimeZone &local);

} // namespace tollis::platform::ics
