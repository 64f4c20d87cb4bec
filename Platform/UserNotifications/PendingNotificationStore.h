#pragma once

#include "UserNotifications/NotificationRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tollis::platform {

// The user-notification center's file: whether authorisation was asked
// for, and the pending requests. Readable by the owner only, written whole
// and atomically.
class PendingNotificationStore
{
public:
    struct State
    {
        bool authorizationRequested = false;
        QList<NotificationRequest> pending;
    };

    explicit PendingNotificationStore(QString path);

    [[nodiscard]] const QString &path() const { return m_path; }

    // The stored state; an empty one when there is no file. A file that
    // cannot be decoded is moved aside (kept, never deleted), logged, and
    // gives an empty state.
    [[nodiscard]] State load() const;
    [[nodiscard]] bool save(const State &state) const;

    [[nodiscard]] static QByteArray encode(const State &state);
    [[nodiscard]] static std::optional<State> decode(const QByteArray &data);

private:
    QString m_path;
};

} // namespace tollis::platform
