#pragma once

#include "UserNotifications/NotificationRequest.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <optional>
#include <variant>

namespace tollis::platform {

// The user-notification center's file: whether authorisation was asked
// for, and the pending requests. Readable by the owner only, written whole
// and atomically. The application and its notification agent both change
// it, each time under one lock file beside it, so neither loses the
// other's change.
//
// Two programs of different versions may share the file (an agent still
// running after an upgrade, say). A request this version cannot decode is
// carried through every rewrite as the JSON text it was read as, and a file
// of a newer format version is never written over.
class PendingNotificationStore
{
public:
    // A pending entry this version cannot decode (a newer program's sound
    // kind, a user info nested past what the JSON parser takes): kept as its
    // exact text, and removed only by its identifier.
    struct UnreadableRequest
    {
        QString identifier; // empty when the entry has none that reads as text
        QByteArray json;
    };

    struct State
    {
        bool authorizationRequested = false;
        QList<NotificationRequest> pending;
        QList<UnreadableRequest> unreadable;

        // Adds `request`, replacing any entry with its identifier, readable
        // or not.
        void put(NotificationRequest request);
        // Removes every entry with one of these identifiers, readable or
        // not; returns how many went.
        qsizetype remove(const QStringList &identifiers);
    };

    enum class Outcome {
        Unchanged,     // read; the change asked for no write
        Saved,         // read, changed and written
        Unavailable,   // the lock could not be taken or the file not read: nothing was changed
        WriteFailed,   // read and changed, but the file keeps its old contents
        NewerVersion,  // the file is of a newer format: left as it is
    };

    enum class DecodeError { Damaged, NewerVersion };

    explicit PendingNotificationStore(QString path);

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] QString lockPath() const { return m_path + QStringLiteral(".lock"); }

    // The stored state, read under the lock; an empty one when there is no
    // file, nothing when it cannot be read or is of a newer format. A file
    // that is not JSON of the expected shape is moved aside (kept, never
    // deleted), logged, and gives an empty state.
    [[nodiscard]] std::optional<State> read() const;

    // Reads the state under the lock, lets `change` edit it, and writes it
    // back when `change` returns true, all before the lock is let go.
    [[nodiscard]] Outcome update(const std::function<bool(State &)> &change) const;

    [[nodiscard]] static QByteArray encode(const State &state);
    [[nodiscard]] static std::variant<State, DecodeError> decode(const QByteArray &data);

private:
    [[nodiscard]] std::variant<State, Outcome> loadLocked() const;
    void reportUnreadable(const State &state) const;

    QString m_path;
    // Entries already logged as unreadable: the agent reads the file every
    // few seconds, and one warning per entry is enough.
    mutable std::mutex m_reportedMutex;
    mutable QSet<QByteArray> m_reported;
};

} // namespace tollis::platform
