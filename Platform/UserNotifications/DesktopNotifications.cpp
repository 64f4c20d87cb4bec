/*
 * Tells whether desktop notifications can be sent on a bus. It first asks whether the service name
 * has an owner now, and otherwise whether the bus lists it among the names it can start on first
 * use.
 */
#include "DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace tollis::platform::desktopnotifications {

bool isAvailable(const QDBusConnection &bus)
{
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(service);
    // An invalid reply is not taken as an answer; the activatable list is consulted instead.
    if (registered.isValid() && registered.value())
        return true;
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("/org/freedesktop/DBus"),
                                                             QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("ListActivatableNames"));
    const QDBusReply<QStringList> names = QDBusConnection(bus).call(call, QDBus::Block, busCallTimeoutMs);
    // A failed or timed-out listing counts as unavailable.
    return names.isValid() && names.value().contains(service);
}

} // namespace tollis::platform::desktopnotifications
