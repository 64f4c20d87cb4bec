#pragma once

#include <QString>

class QDBusConnection;

namespace tollis::platform::desktopnotifications {

// The desktop's notification service (org.freedesktop.Notifications).
inline const QString service = QStringLiteral("org.freedesktop.Notifications");
inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
inline const QString interface = QStringLiteral("org.freedesktop.Notifications");
// The longest a blocking call to the bus waits for its answer.
inline constexpr int busCallTimeoutMs = 3000;

// Whether the service runs on `bus`, or the bus starts it on first use.
[[nodiscard]] bool isAvailable(const QDBusConnection &bus);

} // namespace tollis::platform::desktopnotifications
