#pragma once

#include "UserNotifications/NotificationRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tollis::platform {

// The user-notification center's file: whether authorisation was asked
// for, and the pending requests. Readable by the owner only, written whole
// and atomically. The application and its notification agent both change
// it, each time under one lock file beside it, so neither loses the
// other's change.
class PendingNotificationStore
{
public:
    struct State
    {
        bool authorizationRequested = false;
        QList<NotificationRequest> pending;
    };

    enum class Outcome {
        Unchanged,   // read; the change asked for no write
        Saved,       // read, changed and written
        Unavailable, // the lock could not be taken or the file not read: nothing was changed
        WriteFailed, // read and changed, but the file keeps its old contents
    };

    explicit PendingNotificationStore(QString path);

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] QString lockPath() const { return m_path + QStringLiteral(".lock"); }

    // The stored state, read under the lock; an empty one when there is no
    // file, nothing when it cannot be read. A file that cannot be decoded is
    // moved aside (kept, never deleted), logged, and gives an empty state.
    [[nodiscard]] std::optional<State> read() const;

    // Reads the state under the lock, lets `change` edit it, and writes it
    // back when `change` returns true, all before the lock is let go.
    [[nodiscard]] Outcome update(const std::function<bool(State &)> &change) const;

    [[nodiscard]] static QByteArray encode(const State &state);
    [[nodiscard]] static std::optional<State> decode(const QByteArray &data);

private:
    [[nodiscard]] std::optional<State> loadLocked() const;

    QString m_path;
};

} // namespace tollis::platform
