/*
 * Carries out the application's side of the user-notification center: requests are checked and
 * stored in the shared pending file, then the alarm agent is woken over the session bus to deliver
 * them. Settings combine the stored authorisation flag with the desktop notification service's
 * presence and capabilities. A wake sends the agent's Reschedule call asynchronously from the
 * center's thread. When the bus reports the service unknown, the center starts the configured
 * agent program itself, at most once per grace period. A process-wide shared instance is created
 * lazily, moved to the application thread, and deleted on its own thread.
 */
#include "UserNotificationCenter.h"

#include "Paths/Paths.h"
#include "UserNotifications/DesktopNotifications.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenterDelegate.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QThread>

#include <utility>

namespace tollis::platform {

namespace notifications = desktopnotifications;

namespace {

Q_LOGGING_CATEGORY(lcCenter, "tollis.usernotifications")

// The agent may take a while to start (activation waits for it to own its
// name); answering a wake costs it nothing once it runs.
constexpr int kAgentCallTimeoutMs = 30000;
// A started agent needs a moment to take its name; wakes meanwhile must not
// start more copies.
constexpr qint64 kAgentStartGraceMs = 10000;

// Guards s_current, the shared instance that current() hands out and setCurrent() replaces.
std::mutex s_currentMutex;
std::shared_ptr<UserNotificationCenter> s_current;

// Admits only a name for a file directly in the sounds folder: "bell.wav" passes, while an empty
// name, "." and "..", "../bell.wav", "sub/bell.wav" or a name with an embedded NUL fail.
bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// Unchanged counts as success: the store was read and nothing needed writing.
bool succeeded(PendingNotificationStore::Outcome outcome)
{
    return outcome == PendingNotificationStore::Outcome::Saved || outcome == PendingNotificationStore::Outcome::Unchanged;
}

// A monotonic clock started on first use, so the agent grace period ignores wall-clock changes;
// C++ initialises the function-local static once, even when the first calls come concurrently.
qint64 monotonicMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

} // namespace

UserNotificationCenter::UserNotificationCenter(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_store(m_options.storePath.isEmpty() ? defaultStorePath() : m_options.storePath)
{
}

UserNotificationCenter::~UserNotificationCenter() = default;

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::current()
{
    std::lock_guard lock(s_currentMutex);
    if (!s_current) {
        // Created only on the first call and under the mutex, so concurrent callers share one
        // instance.
        auto *center = new UserNotificationCenter();
        // Bus answers to its wakes belong on the application's thread.
        if (QCoreApplication::instance() && center->thread() != QCoreApplication::instance()->thread())
            center->moveToThread(QCoreApplication::instance()->thread());
        // The deleter runs wherever the last reference drops; a QObject is deleted on its own
        // thread, so from any other thread the deletion is posted with deleteLater.
        s_current = std::shared_ptr<UserNotificationCenter>(center, [](UserNotificationCenter *c) {
            if (QThread::currentThread() == c->thread())
                delete c;
            else
                c->deleteLater();
        });
    }
    return s_current;
}

void UserNotificationCenter::setCurrent(std::shared_ptr<UserNotificationCenter> center)
{
    // The old instance is held until the function returns, after the mutex is let go, so its
    // deleter never runs under the lock.
    std::shared_ptr<UserNotificationCenter> previous;
    {
        std::lock_guard lock(s_currentMutex);
        previous = std::exchange(s_current, std::move(center));
    }
}

QString UserNotificationCenter::soundsDirectory()
{
    return Paths::applicationSupportDirectory() + QStringLiteral("/Sounds");
}

QString UserNotificationCenter::defaultStorePath()
{
    return Paths::applicationSupportDirectory() + QStringLiteral("/pending-notifications.json");
}

void UserNotificationCenter::setDelegate(UserNotificationCenterDelegate *delegate)
{
    m_delegate = delegate;
}

QDateTime UserNotificationCenter::now() const
{
    // An injected clock, when set, replaces the system time, and its result is converted to UTC
    // either way.
    return (m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc()).toUTC();
}

bool UserNotificationCenter::serviceAvailable() const
{
    return notifications::isAvailable(QDBusConnection::sessionBus());
}

NotificationSettings UserNotificationCenter::notificationSettings()
{
    const bool requested = m_store.read().value_or(PendingNotificationStore::State{}).authorizationRequested;
    const bool available = serviceAvailable();
    NotificationSettings settings;
    // Asked with the service present gives Authorized, asked with it absent gives Denied, and
    // never asked stays NotDetermined whatever the service.
    if (requested)
        settings.authorizationStatus =
            available ? NotificationAuthorizationStatus::Authorized : NotificationAuthorizationStatus::Denied;
    if (!available)
        return settings;

    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage call = QDBusMessage::createMethodCall(notifications::service, notifications::path,
                                                            notifications::interface, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> capabilities = bus.call(call, QDBus::Block, notifications::busCallTimeoutMs);
    if (!capabilities.isValid()) {
        qCWarning(lcCenter) << "notification service did not list its capabilities:" << capabilities.error().message();
        // The service is present but did not list its capabilities, so the plain banner style is
        // assumed.
        settings.alertStyle = NotificationAlertStyle::Banner;
        return settings;
    }
    const QStringList caps = capabilities.value();
    // Only a service offering both actions and persistence counts as Alert; actions alone gives
    // Banner.
    settings.alertStyle = caps.contains(QStringLiteral("actions")) && caps.contains(QStringLiteral("persistence"))
        ? NotificationAlertStyle::Alert
        : NotificationAlertStyle::Banner;
    return settings;
}

bool UserNotificationCenter::requestAuthorization()
{
    // Writes only the first time: exchange returns the old flag, so once it is true the callback
    // returns false and the store reports Unchanged.
    const auto outcome = m_store.update([](PendingNotificationStore::State &state) {
        return !std::exchange(state.authorizationRequested, true);
    });
    if (!succeeded(outcome))
        qCWarning(lcCenter) << "could not record the authorisation request in" << m_store.path();
    // The answer depends only on the service being present, not on whether the flag was recorded.
    return serviceAvailable();
}

// Returns an error message, or nothing on success; the request is checked before the store is
// touched, so an invalid one writes nothing.
std::optional<QString> UserNotificationCenter::add(NotificationRequest request)
{
    if (request.identifier.isEmpty())
        return QStringLiteral("a notification request needs an identifier");
    if (request.content.sound && request.content.sound->kind == NotificationSound::Kind::Named
        && !isBareFileName(request.content.sound->name))
        return QStringLiteral("a notification sound is named by a bare file name");
    if (auto *calendar = std::get_if<CalendarNotificationTrigger>(&request.trigger)) {
        if (!calendar->nextTriggerDate())
            return QStringLiteral("the calendar trigger names no valid moment");
    } else {
        auto &interval = std::get<TimeIntervalNotificationTrigger>(request.trigger);
        // The negated comparison also rejects NaN, since every comparison with NaN is false.
        if (!(interval.interval > 0))
            return QStringLiteral("the time interval must be greater than 0");
        // The fire date is fixed from the center's clock at add time: an interval of 1.5 seconds
        // adds 1500 ms, and re-adding the same identifier gives a new fire date.
        interval.fireDate = now().addMSecs(static_cast<qint64>(interval.interval * 1000.0));
    }

    const auto outcome = m_store.update([&request](PendingNotificationStore::State &state) {
        state.put(std::move(request));
        return true;
    });
    // Any outcome other than a written or unchanged store returns an error and skips the wake.
    switch (outcome) {
    case PendingNotificationStore::Outcome::Unavailable:
        return QStringLiteral("could not read the pending notifications in ") + m_store.path();
    case PendingNotificationStore::Outcome::WriteFailed:
        return QStringLiteral("could not write the pending notifications to ") + m_store.path();
    case PendingNotificationStore::Outcome::NewerVersion:
        return QStringLiteral("the pending notifications in ") + m_store.path()
            + QStringLiteral(" were written by a newer version");
    case PendingNotificationStore::Outcome::Unchanged:
    case PendingNotificationStore::Outcome::Saved:
        break;
    }
    // The wake comes only after the request is in the file, so the agent finds it when it re-reads
    // the store.
    wakeAgent();
    return std::nullopt;
}

QList<PendingNotificationRequest> UserNotificationCenter::pendingNotificationRequests() const
{
    const auto state = m_store.read();
    if (!state) {
        qCWarning(lcCenter) << "could not read the pending notifications in" << m_store.path();
        return {};
    }
    QList<PendingNotificationRequest> result;
    result.reserve(state->pending.size());
    for (const NotificationRequest &request : state->pending)
        result.append({request, nextTriggerDate(request)});
    return result;
}

// The agent re-reads the file before it delivers anything, so a removal
// needs no wake.
void UserNotificationCenter::removePendingNotificationRequests(const QStringList &identifiers)
{
    const auto outcome = m_store.update(
        [&identifiers](PendingNotificationStore::State &state) { return state.remove(identifiers) > 0; });
    if (!succeeded(outcome))
        qCWarning(lcCenter) << "could not remove pending notifications" << identifiers << "from" << m_store.path();
}

void UserNotificationCenter::removeAllPendingNotificationRequests()
{
    // Returns false when both lists are already empty, so an empty store is not rewritten.
    const auto outcome = m_store.update([](PendingNotificationStore::State &state) {
        if (state.pending.isEmpty() && state.unreadable.isEmpty())
            return false;
        state.pending.clear();
        state.unreadable.clear();
        return true;
    });
    if (!succeeded(outcome))
        qCWarning(lcCenter) << "could not remove the pending notifications from" << m_store.path();
}

void UserNotificationCenter::setAgentProgram(const QString &program, const QStringList &arguments)
{
    // The mutex gives startAgentProgram a consistent copy of the program and its arguments
    // whichever thread set them.
    std::lock_guard lock(m_agentMutex);
    m_agentProgram = program;
    m_agentArguments = arguments;
}

void UserNotificationCenter::wakeAgent()
{
    // The answer is handled on the center's thread; asked from a worker,
    // the call is made from there too.
    if (QThread::currentThread() != thread()) {
        // Re-posted to the center's thread, where the call is made and its reply slots run; the
        // caller returns before the agent is asked.
        QMetaObject::invokeMethod(this, &UserNotificationCenter::wakeAgent, Qt::QueuedConnection);
        return;
    }
    callAgent(true);
}

void UserNotificationCenter::wakeAgentIfPending()
{
    const auto state = m_store.read();
    // An unreadable store, or one holding only unreadable entries, wakes nothing.
    if (state && !state->pending.isEmpty())
        wakeAgent();
}

void UserNotificationCenter::callAgent(bool startIfNeeded)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCWarning(lcCenter) << "no session bus; the alarm agent cannot be told about pending notifications";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(notificationagent::agentService, notificationagent::agentPath,
                                                       notificationagent::agentInterface,
                                                       notificationagent::rescheduleMethod);
    // With auto-start, the bus launches an installed but stopped agent through D-Bus activation
    // before delivering the call.
    call.setAutoStartService(startIfNeeded);
    // Asynchronous: the reply or the error arrives later through one of the two slots on this
    // object's thread.
    bus.callWithCallback(call, this, SLOT(onAgentAwake()), SLOT(onAgentUnreachable(QDBusError)), kAgentCallTimeoutMs);
}

void UserNotificationCenter::onAgentAwake()
{
}

void UserNotificationCenter::onAgentUnreachable(const QDBusError &error)
{
    // Neither running nor installed for activation: start it ourselves when
    // we know where it is.
    if (error.type() == QDBusError::ServiceUnknown) {
        startAgentProgram();
        return;
    }
    // Any other error, such as a timeout, is only logged.
    qCWarning(lcCenter) << "the alarm agent did not answer:" << error.name() << error.message();
}

void UserNotificationCenter::startAgentProgram()
{
    QString program;
    QStringList arguments;
    {
        std::lock_guard lock(m_agentMutex);
        program = m_agentProgram;
        arguments = m_agentArguments;
    }
    if (program.isEmpty()) {
        qCWarning(lcCenter) << "the alarm agent is neither running nor installed for D-Bus activation;"
                               " pending alarms go off once it runs";
        return;
    }
    const qint64 nowMs = monotonicMs();
    // A negative start time counts as no earlier start. An agent started at 5000 ms makes a wake
    // at 12000 ms return here, while one at 16000 ms starts another copy.
    if (m_agentStartedAtMs >= 0 && nowMs - m_agentStartedAtMs < kAgentStartGraceMs)
        return; // the copy started a moment ago reads the file when it is up
    // Detached: the agent outlives the application.
    if (QProcess::startDetached(program, arguments)) {
        // The time is recorded only on a successful start, so a failed start is tried again on the
        // next wake.
        m_agentStartedAtMs = nowMs;
        qCInfo(lcCenter) << "started the alarm agent" << program;
    } else {
        qCWarning(lcCenter) << "could not start the alarm agent" << program;
    }
}

void UserNotificationCenter::receiveResponse(const NotificationResponse &response)
{
    // Without a delegate the response is dropped.
    if (!m_delegate)
        return;
    // The agent needs no answer once the click was handled.
    m_delegate->didReceive(*this, response, [] {});
}

} // namespace tollis::platform
