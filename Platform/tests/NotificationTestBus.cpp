#include "NotificationTestBus.h"

#include "TestEnvironment.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QUuid>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/types.h>

namespace tollis::test {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

qint64 s_daemonPid = 0;

void stopDaemon()
{
    if (s_daemonPid > 0)
        ::kill(static_cast<pid_t>(s_daemonPid), SIGTERM);
}

QDBusConnection busFor(const QString &name)
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

} // namespace

bool usePrivateSessionBus()
{
    static const bool started = [] {
        // Left running for the whole test process; the kernel stops it when
        // the process ends, even when a test crashes.
        auto *daemon = new QProcess;
        daemon->setProgram(QStringLiteral("dbus-daemon"));
        daemon->setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon->start();
        if (!daemon->waitForStarted(10000))
            return false;
        while (!daemon->canReadLine()) {
            if (!daemon->waitForReadyRead(10000))
                return false;
        }
        qputenv("DBUS_SESSION_BUS_ADDRESS", daemon->readLine().trimmed());
        s_daemonPid = daemon->processId();
        std::atexit(stopDaemon);
        return QDBusConnection::sessionBus().isConnected();
    }();
    return started;
}

NotificationServiceObject::NotificationServiceObject(QStringList capabilities)
    : m_capabilities(std::move(capabilities))
{
}

QList<NotifyCall> NotificationServiceObject::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

uint NotificationServiceObject::Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
                                       const QString &body, const QStringList &actions, const QVariantMap &hints,
                                       int expireTimeout)
{
    std::lock_guard lock(m_mutex);
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    m_calls.append({appName, replacesId, summary, body, actions, hints, expireTimeout, id, monotonicMs()});
    return id;
}

QStringList NotificationServiceObject::GetCapabilities()
{
    return m_capabilities;
}

QString NotificationServiceObject::GetServerInformation(QString &vendor, QString &version, QString &specVersion)
{
    vendor = QStringLiteral("Tollis tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("recording-notification-service");
}

void NotificationServiceObject::CloseNotification(uint)
{
}

RecordingNotificationService::RecordingNotificationService(QStringList capabilities)
    : m_connectionName(QStringLiteral("recording-notifications-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_object = new NotificationServiceObject(std::move(capabilities));
    m_object->moveToThread(&m_thread);
    m_thread.start();
    QDBusConnection bus = busFor(m_connectionName);
    m_registered = bus.isConnected()
        && bus.registerObject(kPath, m_object, QDBusConnection::ExportScriptableSlots)
        && bus.registerService(kService);
}

RecordingNotificationService::~RecordingNotificationService()
{
    {
        QDBusConnection bus = busFor(m_connectionName);
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
    delete m_object;
}

void RecordingNotificationService::click(uint id, const QString &actionKey)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
    signal << id << actionKey;
    busFor(m_connectionName).send(signal);
}

void RecordingNotificationService::close(uint id, uint reason)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("NotificationClosed"));
    signal << id << reason;
    busFor(m_connectionName).send(signal);
}

void RecordingNotificationService::clickFromAnotherPeer(uint id, const QString &actionKey)
{
    const QString name = QStringLiteral("impostor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QDBusConnection bus = busFor(name);
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        bus.send(signal);
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    QDBusConnection::disconnectFromBus(name);
}

} // namespace tollis::test
