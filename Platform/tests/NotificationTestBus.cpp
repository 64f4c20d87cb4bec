/*
 * Runs a private dbus-daemon for the test process and offers a fake desktop notification service
 * on it. usePrivateSessionBus starts the daemon once with a generated config in a temporary folder
 * and exports its address through DBUS_SESSION_BUS_ADDRESS, so session-bus connections opened
 * later in the process reach it. The activation helpers write .service files into that folder's
 * services subfolder and ask the daemon to reload. RecordingNotificationService owns a named bus
 * connection and a thread on which NotificationServiceObject answers Notify calls, recording each
 * one under a mutex; signals are emitted from the service's own connection. flushSignals and
 * roundTrip use blocking method calls as ordering fences.
 */
#include "NotificationTestBus.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/types.h>

namespace tollis::test {

namespace {

// The well-known name, object path and interface of the notification specification; the service
// registers the first two and its signals use the path and interface.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Set only once the daemon has printed its address; stopDaemon checks it before signalling.
QProcess *s_daemon = nullptr;
QTemporaryDir *s_busDir = nullptr; // lives as long as the bus

QString activationDirectory()
{
    // Empty until usePrivateSessionBus has made the temporary folder; setActivatableService takes
    // an empty result as failure.
    return s_busDir ? s_busDir->path() + QStringLiteral("/services") : QString();
}

// A session bus like the desktop's, but listening in a folder of its own
// and starting only what the tests put in its activation folder.
QString writeBusConfig()
{
    // Expects s_busDir to be set and valid, as usePrivateSessionBus ensures. The services folder
    // is made before the daemon reads a config that names it as a servicedir.
    const QString dir = s_busDir->path();
    QDir().mkpath(dir + QStringLiteral("/services"));
    const QString config = dir + QStringLiteral("/bus.conf");
    QFile file(config);
    // An empty result is taken by the caller as a failed start.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Every %1 becomes the temporary folder: the daemon makes its socket there and reads
    // activation files from its services subfolder. The policy lets any connection own any name,
    // which both the recording service and the impostor peer rely on.
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)").arg(dir).toUtf8());
    return config;
}

// Addresses the bus daemon itself; callers append arguments and send it on the session bus.
QDBusMessage busDaemonCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), method);
}

void stopDaemon()
{
    // s_daemon is null when the start failed before the address was read; then only the folder is
    // removed. The wait for the daemon to exit lasts up to 2000 ms, and deleting the QTemporaryDir
    // removes the folder with the socket and activation files.
    if (s_daemon) {
        ::kill(static_cast<pid_t>(s_daemon->processId()), SIGTERM);
        s_daemon->waitForFinished(2000);
    }
    delete s_busDir;
    s_busDir = nullptr;
}

QDBusConnection busFor(const QString &name)
{
    // With a connection name, Qt reuses the connection already open under that name or opens a new
    // one to the current session address, so distinct names give distinct bus peers.
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

} // namespace

bool usePrivateSessionBus()
{
    // The lambda runs once per process, under the rules for static local initialisation, and every
    // later call returns its first result, including false after a failed start.
    static const bool started = [] {
        // Left running for the whole test process; the kernel stops it when
        // the process ends, even when a test crashes.
        s_busDir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tollis-bus-XXXXXX"));
        // A folder that could not be made skips the config, and both cases end in an empty config
        // and false.
        const QString config = s_busDir->isValid() ? writeBusConfig() : QString();
        if (config.isEmpty())
            return false;
        auto *daemon = new QProcess;
        // What the programs the bus starts write to stderr shows with the test.
        daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        daemon->setProgram(QStringLiteral("dbus-daemon"));
        // --nofork keeps the daemon as this QProcess's own child, so the death signal set below
        // applies to it; --print-address=1 writes the bus address as one line on stdout, which the
        // loop below reads.
        daemon->setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                              QStringLiteral("--print-address=1")});
        // Runs in the child between fork and exec, so the daemon is sent SIGTERM when its parent
        // dies.
        daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon->start();
        if (!daemon->waitForStarted(10000))
            return false;
        // Waits up to 10 s at a time until a whole line has arrived; a daemon that prints nothing
        // within one wait counts as a failed start.
        while (!daemon->canReadLine()) {
            if (!daemon->waitForReadyRead(10000))
                return false;
        }
        // Connections to the session bus opened after this point go to the private daemon.
        qputenv("DBUS_SESSION_BUS_ADDRESS", daemon->readLine().trimmed());
        s_daemon = daemon;
        // Registered only once the daemon is known, so the exit handler has a process to stop.
        std::atexit(stopDaemon);
        return QDBusConnection::sessionBus().isConnected();
    }();
    return started;
}

bool setActivatableService(const QString &name, const QString &program, const QStringList &arguments)
{
    const QString dir = activationDirectory();
    if (dir.isEmpty())
        return false;
    // The file is named after the bus name; for example, name org.example.Svc gives
    // services/org.example.Svc.service.
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".service");
    if (program.isEmpty()) {
        QFile::remove(path);
    } else {
        // The program and each argument are wrapped in double quotes so a path with spaces stays
        // one word; for example, program /bin/x with argument -v gives Exec="/bin/x" "-v".
        QString exec = QLatin1Char('"') + program + QLatin1Char('"');
        for (const QString &argument : arguments)
            exec += QStringLiteral(" \"") + argument + QLatin1Char('"');
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2\n").arg(name, exec).toUtf8());
    }
    // Read at once, not whenever the bus notices the folder changed.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(busDaemonCall(QStringLiteral("ReloadConfig")));
    // True only when the daemon answered the reload with a normal reply.
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool updateActivationEnvironment(const QMap<QString, QString> &variables)
{
    // Registering the map type lets it be marshalled as a D-Bus string-to-string dictionary, the
    // argument UpdateActivationEnvironment takes.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    QDBusMessage call = busDaemonCall(QStringLiteral("UpdateActivationEnvironment"));
    call << QVariant::fromValue(variables);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    return reply.type() == QDBusMessage::ReplyMessage;
}

qint64 busNameOwnerPid(const QString &name)
{
    // servicePid is answered by the bus daemon; for a name nobody owns the reply is an error, and
    // the result is 0.
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(name);
    return pid.isValid() ? pid.value() : 0;
}

bool stopBusNameOwner(const QString &name, int signal, int timeoutMs)
{
    const qint64 pid = busNameOwnerPid(name);
    // With no owner nothing is signalled, and the wait below succeeds as soon as the name is seen
    // as unregistered.
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), signal);
    // Waits for the bus to report the name free, not for the process to exit; an error reply from
    // isServiceRegistered reads as false and so counts as free.
    return waitUntil([&] { return !QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value(); },
                     timeoutMs);
}

NotificationServiceObject::NotificationServiceObject(QStringList capabilities)
    : m_capabilities(std::move(capabilities))
{
}

QList<NotifyCall> NotificationServiceObject::calls() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy taken under the lock, so the test thread can read while the service thread
    // appends.
    return m_calls;
}

uint NotificationServiceObject::Notify(const QString &appName, uint replacesId, const QString &, const QString &summary,
                                       const QString &body, const QStringList &actions, const QVariantMap &hints,
                                       int expireTimeout)
{
    std::lock_guard lock(m_mutex);
    // Refusals apply only to calls that arrive over D-Bus, so a direct C++ call is never refused.
    // Each refused call uses up one from the count and gets an error reply instead of an id, and
    // nothing is recorded.
    if (m_toRefuse > 0 && calledFromDBus()) {
        --m_toRefuse;
        ++m_refusals;
        sendErrorReply(QDBusError::Failed, QStringLiteral("refused by the test"));
        return 0;
    }
    // A non-zero replacesId is answered with itself; otherwise ids count up from 1000, so the
    // first new notification gets 1000 and the next 1001.
    const uint id = replacesId != 0 ? replacesId : m_nextId++;
    // The answer leaves before the call is seen, so a click the test sends
    // once it sees the call reaches the caller after the answer.
    if (calledFromDBus()) {
        // With a delayed reply, Qt sends nothing from the return value, so the reply sent here is
        // the only one; while withholding, the caller gets none at all.
        setDelayedReply(true);
        if (!m_withhold)
            connection().send(message().createReply(id));
    }
    // Recorded under the same lock as the reply, with the time taken from monotonicMs.
    m_calls.append({appName, replacesId, summary, body, actions, hints, expireTimeout, id, monotonicMs()});
    return id;
}

void NotificationServiceObject::refuseNext(int count)
{
    std::lock_guard lock(m_mutex);
    // Replaces any count still pending instead of adding to it.
    m_toRefuse = count;
}

void NotificationServiceObject::withholdAnswers(bool withhold)
{
    std::lock_guard lock(m_mutex);
    m_withhold = withhold;
}

int NotificationServiceObject::refusals() const
{
    std::lock_guard lock(m_mutex);
    return m_refusals;
}

QStringList NotificationServiceObject::GetCapabilities()
{
    // Fixed at construction and const, so it is read without the lock.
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
    // The object has no parent, so it can be moved to the service thread; it is moved before the
    // thread starts and before it is exported, so incoming calls run on that thread.
    m_object = new NotificationServiceObject(std::move(capabilities));
    m_object->moveToThread(&m_thread);
    m_thread.start();
    // A separate connection under a unique name makes the service a bus peer distinct from this
    // process's default session connection, which the code under test uses.
    QDBusConnection bus = busFor(m_connectionName);
    // Fails, leaving isRegistered false, when the bus is unreachable or the export or the name
    // registration is refused, for example when another peer already owns the name.
    m_registered = bus.isConnected()
        && bus.registerObject(kPath, m_object, QDBusConnection::ExportScriptableSlots)
        && bus.registerService(kService);
}

RecordingNotificationService::~RecordingNotificationService()
{
    {
        // The scope releases this handle before disconnectFromBus closes the named connection.
        QDBusConnection bus = busFor(m_connectionName);
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
    }
    QDBusConnection::disconnectFromBus(m_connectionName);
    // The thread is stopped and joined before the object is deleted, so no call is still running
    // on it.
    m_thread.quit();
    m_thread.wait();
    delete m_object;
}

void RecordingNotificationService::click(uint id, const QString &actionKey)
{
    // Sent on the service's own connection, so the signal's sender is the owner of the service
    // name.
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

bool RecordingNotificationService::roundTrip()
{
    // Uses the default session connection, the same one the code under test uses, so this call
    // queues behind any calls it sent earlier.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")));
    return reply.type() == QDBusMessage::ReplyMessage;
}

void RecordingNotificationService::flushSignals()
{
    // A ping of this process's connection from the service's: it is
    // answered once the signals sent before it were read and handed to the
    // threads they go to.
    QDBusMessage ping = QDBusMessage::createMethodCall(QDBusConnection::sessionBus().baseService(), QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // Blocks until the ping's reply arrives; the processEvents that follows then runs the handlers
    // queued for the signals.
    busFor(m_connectionName).call(ping);
    QCoreApplication::processEvents();
    // What the handlers sent out over the bus (to this process too) is
    // routed before the bus answers a call that leaves after it.
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("GetId")));
    // Runs the handlers for whatever arrived during the GetId call.
    QCoreApplication::processEvents();
}

void RecordingNotificationService::clickFromAnotherPeer(uint id, const QString &actionKey)
{
    // A fresh, uniquely named connection gets its own unique bus name, so its signal comes from a
    // sender other than the owner of the service name.
    const QString name = QStringLiteral("impostor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QDBusConnection bus = busFor(name);
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
        signal << id << actionKey;
        bus.send(signal);
        // The blocking GetId call returns only after the daemon has handled the signal sent before
        // it, so the signal has left before the connection is closed.
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    // Called after the scoped handle is gone; it closes the one-off connection.
    QDBusConnection::disconnectFromBus(name);
}

} // namespace tollis::test
