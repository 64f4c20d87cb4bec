#include "AlarmAgent.h"

#include "Paths/AtomicFile.h"
#include "UserNotifications/DesktopNotifications.h"
#include "UserNotifications/FileLock.h"
#include "UserNotifications/LiveNotificationSoundPlayer.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QProcess>

#include <algorithm>
#include <utility>

namespace tollis::agent {

using platform::DeliveredNotification;
using platform::NotificationRequest;
using platform::NotificationResponse;
using platform::NotificationSound;
using platform::PendingNotificationStore;
namespace notifications = platform::desktopnotifications;
namespace protocol = platform::notificationagent;

namespace {

Q_LOGGING_CATEGORY(lcAgent, "tollis.alarmagent")

const QString kDefaultSoundPath = QStringLiteral("/usr/share/sounds/freedesktop/stereo/message-new-instant.oga");
constexpr qsizetype kMaxShown = 256;
// A service answers Notify at once; one that has not answered by now may
// have shown it all the same.
constexpr int kNotifyTimeoutMs = 25000;
// Activation may have to start the application and wait for its window.
constexpr int kActivationTimeoutMs = 60000;

bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// A request delivered at one moment; re-armed for another moment under the
// same identifier, it is a new one.
QString deliveryKey(const NotificationRequest &request, const std::optional<QDateTime> &when)
{
    return request.identifier + QLatin1Char('@') + (when ? when->toString(Qt::ISODateWithMs) : QString());
}

} // namespace

AlarmAgent::AlarmAgent(AlarmAgentOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_store(m_options.storePath.isEmpty() ? platform::UserNotificationCenter::defaultStorePath() : m_options.storePath)
    , m_timer(this)
    , m_idleTimer(this)
{
    if (m_options.soundsDirectory.isEmpty())
        m_options.soundsDirectory = platform::UserNotificationCenter::soundsDirectory();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AlarmAgent::tick);
    m_uptime.start();
    m_idleTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &AlarmAgent::leaveIfIdle);
}

AlarmAgent::~AlarmAgent()
{
    release();
}

QDateTime AlarmAgent::now() const
{
    return (m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc()).toUTC();
}

AlarmAgent::StartResult AlarmAgent::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return StartResult::NoBus;

    // One agent per pending file, whichever session bus it is on. An agent
    // that is leaving holds the lock a moment longer; one that stays keeps it.
    const QString lockPath = QFileInfo(m_store.path()).absolutePath() + QStringLiteral("/tollis-alarm-agent.lock");
    m_instanceLock = std::make_unique<platform::FileLock>(lockPath, m_options.singleInstanceWait);
    if (!m_instanceLock->isLocked()) {
        m_instanceLock.reset();
        return StartResult::AnotherAgentRuns;
    }
    if (!bus.registerObject(protocol::agentPath, this, QDBusConnection::ExportScriptableSlots)) {
        m_instanceLock.reset();
        return StartResult::AnotherAgentRuns;
    }
    if (!takeName()) {
        bus.unregisterObject(protocol::agentPath);
        m_instanceLock.reset();
        return StartResult::AnotherAgentRuns;
    }

    // Matched on the service name: the bus delivers these only when they come
    // from the current owner of the notification service, so another peer
    // cannot fake a click.
    bus.connect(notifications::service, notifications::path, notifications::interface,
                QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(notifications::service, notifications::path, notifications::interface,
                QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
    // A service that restarts numbers its notifications afresh, and it sends
    // no close for the ones it forgot: the ids we kept would then name other
    // applications' notifications. A service that appears may show what
    // waited for one.
    auto *watcher = new QDBusServiceWatcher(notifications::service, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                m_shown.clear();
                m_shownOrder.clear();
                if (!newOwner.isEmpty())
                    tick();
                else
                    updateIdle();
            });

    loadJournal();
    m_running = true;
    // What fell due while no agent ran goes off as soon as the loop runs.
    QMetaObject::invokeMethod(this, &AlarmAgent::tick, Qt::QueuedConnection);
    return StartResult::Started;
}

bool AlarmAgent::takeName()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus.interface()->registerService(
        protocol::agentService, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    return reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered;
}

void AlarmAgent::Reschedule()
{
    tick();
}

void AlarmAgent::tick()
{
    if (!m_running)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcAgent) << "the session bus went away; leaving";
        finish();
        return;
    }

    const QDateTime moment = now();
    const qint64 uptime = m_uptime.elapsed();
    const bool canShow = notifications::isAvailable(bus);
    QList<Due> due;
    // Timers run on the monotonic clock, which stops during suspend and
    // ignores clock changes: sleep at most the bounded interval and look at
    // the wall clock again.
    qint64 sleepMs = std::max<qint64>(1, m_options.maxTimerInterval.count());
    bool waitingForService = false;
    qsizetype pendingCount = 0;
    QSet<QString> keys;
    // Only what is done leaves the file: a due request stays until the
    // service has answered for it.
    const auto outcome = m_store.update([&](PendingNotificationStore::State &state) {
        const qsizetype before = state.pending.size();
        state.pending.removeIf([&](const NotificationRequest &request) {
            return m_done.contains(deliveryKey(request, platform::nextTriggerDate(request)));
        });
        for (const NotificationRequest &request : std::as_const(state.pending)) {
            const auto when = platform::nextTriggerDate(request);
            const QString key = deliveryKey(request, when);
            keys.insert(key);
            const Delivery delivery = m_deliveries.value(key);
            if (delivery.inFlight)
                continue;
            if (when && *when > moment) {
                sleepMs = std::min(sleepMs, moment.msecsTo(*when));
            } else if (!canShow) {
                waitingForService = true;
            } else if (delivery.retryAtMs > uptime) {
                sleepMs = std::min(sleepMs, delivery.retryAtMs - uptime);
            } else {
                due.append({when.value_or(moment), key, request});
            }
        }
        pendingCount = state.pending.size();
        return state.pending.size() != before;
    });

    switch (outcome) {
    case PendingNotificationStore::Outcome::NewerVersion:
        qCWarning(lcAgent) << "the pending notifications in" << m_store.path()
                           << "were written by a newer version; leaving them to its agent";
        finish();
        return;
    case PendingNotificationStore::Outcome::Unavailable:
        // Nothing is known; try again at the next look.
        qCWarning(lcAgent) << "cannot read the pending notifications in" << m_store.path();
        m_timer.start(static_cast<int>(m_options.maxTimerInterval.count()));
        return;
    case PendingNotificationStore::Outcome::WriteFailed:
        // What is done stays done in memory and in the journal until the
        // file can forget it.
        qCWarning(lcAgent) << "could not record" << m_done.size() << "answered notifications in" << m_store.path();
        break;
    case PendingNotificationStore::Outcome::Unchanged:
    case PendingNotificationStore::Outcome::Saved:
        m_done.clear(); // the file holds none of them any more
        break;
    }
    // What left the file otherwise (cancelled, replaced) is forgotten.
    m_deliveries.removeIf([&keys](QHash<QString, Delivery>::iterator it) {
        return !it->inFlight && !keys.contains(it.key());
    });

    if (waitingForService && !m_warnedNoService)
        qCWarning(lcAgent) << "no notification service on the session bus; due alarms stay pending until one appears";
    m_warnedNoService = waitingForService;

    std::stable_sort(due.begin(), due.end(), [](const Due &a, const Due &b) { return a.when < b.when; });
    for (const Due &item : std::as_const(due))
        m_deliveries[item.key].inFlight = true;
    // Noted before the calls leave, so a killed agent's successor never shows
    // them a second time.
    syncJournal();
    for (Due &item : due)
        present(item.key, DeliveredNotification{std::move(item.request), moment});

    m_timer.start(static_cast<int>(std::max<qint64>(0, sleepMs)));
    m_pendingCount = pendingCount;
    updateIdle();
}

void AlarmAgent::updateIdle()
{
    const bool busy = m_pendingCount > 0 || !m_shown.isEmpty() || m_notifiesInFlight > 0 || m_clicksInFlight > 0;
    if (busy || !m_options.idleExitDelay || !m_running) {
        m_idleTimer.stop();
        return;
    }
    if (!m_idleTimer.isActive())
        m_idleTimer.start(static_cast<int>(m_options.idleExitDelay->count()));
}

void AlarmAgent::leaveIfIdle()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The name goes first: from now on a wake starts a new agent, which
    // waits for our lock.
    bus.unregisterService(protocol::agentService);
    // A request added before that wake was written before it: look once more.
    const auto state = m_store.read();
    if (!state || !state->pending.isEmpty()) {
        if (takeName()) {
            tick();
            return;
        }
        // A new agent has the name and delivers once we are gone.
    }
    finish();
}

void AlarmAgent::finish()
{
    if (!m_running)
        return;
    release();
    Q_EMIT finished();
}

void AlarmAgent::release()
{
    if (!m_running)
        return;
    m_running = false;
    m_timer.stop();
    m_idleTimer.stop();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.disconnect(notifications::service, notifications::path, notifications::interface,
                       QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
        bus.disconnect(notifications::service, notifications::path, notifications::interface,
                       QStringLiteral("NotificationClosed"), this, SLOT(onNotificationClosed(uint, uint)));
        bus.unregisterService(protocol::agentService);
        bus.unregisterObject(protocol::agentPath);
    }
    m_instanceLock.reset();
}

void AlarmAgent::present(const QString &key, const DeliveredNotification &notification)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(notifications::service, notifications::path,
                                                       notifications::interface, QStringLiteral("Notify"));
    // The agent plays the sound itself, so the service stays silent; the
    // desktop entry lets the desktop show it as the application's.
    const QVariantMap hints{{QStringLiteral("suppress-sound"), true},
                            {QStringLiteral("desktop-entry"), protocol::desktopEntry}};
    call << m_options.applicationName << uint(0) << QString() << notification.request.content.title
         << notification.request.content.body
         << QStringList{NotificationResponse::defaultActionIdentifier, m_options.defaultActionLabel} << hints << int(-1);
    ++m_notifiesInFlight;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kNotifyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, notification](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                notifyAnswered(key, notification, *finished);
            });
    Delivery &delivery = m_deliveries[key];
    if (notification.request.content.sound && !std::exchange(delivery.sounded, true))
        playSound(*notification.request.content.sound);
}

void AlarmAgent::notifyAnswered(const QString &key, const DeliveredNotification &notification,
                                const QDBusPendingCall &call)
{
    --m_notifiesInFlight;
    // Gone: the journal, now another agent's, keeps the call as in doubt.
    if (!m_running)
        return;
    const QString &identifier = notification.request.identifier;
    const QDBusPendingReply<uint> reply = call;
    Delivery &delivery = m_deliveries[key];
    delivery.inFlight = false;
    if (!reply.isError()) {
        m_deliveries.remove(key);
        m_done.insert(key);
        const uint id = reply.value();
        if (!m_shown.contains(id))
            m_shownOrder.append(id);
        m_shown.insert(id, notification);
        while (m_shownOrder.size() > kMaxShown)
            m_shown.remove(m_shownOrder.takeFirst());
        Q_EMIT notificationShown(identifier, id);
    } else {
        const QDBusError error = reply.error();
        switch (classify(error)) {
        case NotifyFailure::NoService:
            // Never reached a service: it waits for one, as when none ran,
            // and is not counted as refused.
            delivery.retryAtMs = m_uptime.elapsed() + m_options.retryDelay.count();
            qCInfo(lcAgent) << "the notification service left before it could show" << identifier;
            break;
        case NotifyFailure::InDoubt:
            m_deliveries.remove(key);
            m_done.insert(key);
            qCWarning(lcAgent) << "the notification service did not answer for" << identifier
                               << "; it may be on screen, so it is not asked again:" << error.message();
            break;
        case NotifyFailure::Refused:
            if (++delivery.refusals < std::max(1, m_options.notifyAttempts)) {
                delivery.retryAtMs = m_uptime.elapsed() + m_options.retryDelay.count();
                qCWarning(lcAgent) << "the notification service refused to show" << identifier << "(" << error.name()
                                   << error.message() << "); asking again in" << m_options.retryDelay.count() << "ms";
            } else {
                qCCritical(lcAgent) << "the notification service refused to show" << identifier << delivery.refusals
                                    << "times; giving it up:" << error.name() << error.message();
                m_deliveries.remove(key);
                m_done.insert(key);
            }
            break;
        }
    }
    syncJournal();
    // Records the answer in the pending file and schedules what is left.
    tick();
}

AlarmAgent::NotifyFailure AlarmAgent::classify(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::Disconnected:
        return NotifyFailure::NoService;
    // No answer: the service may have shown it and then stalled or died.
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return NotifyFailure::InDoubt;
    default:
        break;
    }
    if (error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return NotifyFailure::NoService;
    return NotifyFailure::Refused;
}

QString AlarmAgent::journalPath() const
{
    return QFileInfo(m_store.path()).absolutePath() + QStringLiteral("/tollis-alarm-agent.in-delivery.json");
}

void AlarmAgent::loadJournal()
{
    m_done.clear();
    m_journaled.clear();
    const QString path = journalPath();
    if (!QFile::exists(path))
        return;
    const auto data = platform::AtomicFile::read(path);
    const QJsonDocument document = data ? QJsonDocument::fromJson(*data) : QJsonDocument();
    if (!document.isArray()) {
        qCWarning(lcAgent) << "cannot read" << path << "; the notifications a killed agent was showing may show again";
        return;
    }
    for (const QJsonValue &value : document.array()) {
        if (!value.isString())
            continue;
        m_journaled.insert(value.toString());
        m_done.insert(value.toString());
        qCWarning(lcAgent) << "the previous agent stopped while showing" << value.toString()
                           << "; it may be on screen, so it is not shown again";
    }
}

void AlarmAgent::syncJournal()
{
    QSet<QString> keys = m_done;
    for (auto it = m_deliveries.cbegin(); it != m_deliveries.cend(); ++it) {
        if (it->inFlight)
            keys.insert(it.key());
    }
    if (keys == m_journaled)
        return;
    QStringList sorted(keys.cbegin(), keys.cend());
    sorted.sort();
    if (!platform::AtomicFile::write(journalPath(), QJsonDocument(QJsonArray::fromStringList(sorted)).toJson())) {
        // The alarm matters more than the journal: it is shown all the same.
        qCWarning(lcAgent) << "could not write" << journalPath()
                           << "; a killed agent's successor may show these notifications again:" << sorted;
        return;
    }
    m_journaled = std::move(keys);
}

void AlarmAgent::playSound(const NotificationSound &sound)
{
    QString path;
    if (sound.kind == NotificationSound::Kind::Named && isBareFileName(sound.name)) {
        const QString named = m_options.soundsDirectory + QLatin1Char('/') + sound.name;
        if (QFile::exists(named))
            path = named;
        else
            qCWarning(lcAgent) << "notification sound" << sound.name << "is missing; playing the default sound";
    }
    if (path.isEmpty())
        path = kDefaultSoundPath;
    if (!QFile::exists(path))
        return;
    if (!m_options.soundPlayer)
        m_options.soundPlayer = std::make_shared<platform::LiveNotificationSoundPlayer>();
    m_options.soundPlayer->play(path);
}

void AlarmAgent::onActionInvoked(uint notificationId, const QString &)
{
    const auto it = m_shown.constFind(notificationId);
    if (it == m_shown.constEnd())
        return; // not one of ours
    openInApplication(*it);
}

void AlarmAgent::onNotificationClosed(uint notificationId, uint)
{
    if (m_shown.remove(notificationId))
        m_shownOrder.removeOne(notificationId);
    updateIdle();
}

void AlarmAgent::openInApplication(const DeliveredNotification &notification)
{
    QDBusMessage call = QDBusMessage::createMethodCall(protocol::applicationService, protocol::applicationPath,
                                                       protocol::applicationInterface, QStringLiteral("ActivateAction"));
    const QString userInfo =
        QString::fromUtf8(QJsonDocument(notification.request.content.userInfo).toJson(QJsonDocument::Compact));
    call << protocol::openNotificationAction << QVariantList{notification.request.identifier, userInfo} << QVariantMap{};
    // The bus starts the application when it does not run.
    call.setAutoStartService(true);
    ++m_clicksInFlight;
    updateIdle();
    sendActivation(call, true);
}

void AlarmAgent::sendActivation(const QDBusMessage &call, bool mayStartApplication)
{
    auto *watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, kActivationTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, call, mayStartApplication](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusError error = finished->error();
                if (!error.isValid()) {
                    clickHandled();
                    return;
                }
                // Not running and not installed for activation: start the
                // program we were given, when we were given one.
                if (error.type() == QDBusError::ServiceUnknown && mayStartApplication
                    && !m_options.applicationProgram.isEmpty()) {
                    startApplicationThenSend(call);
                    return;
                }
                qCWarning(lcAgent) << "could not open the clicked alarm in the application:" << error.name()
                                   << error.message();
                clickHandled();
            });
}

void AlarmAgent::startApplicationThenSend(const QDBusMessage &call)
{
    auto *watcher = new QDBusServiceWatcher(protocol::applicationService, QDBusConnection::sessionBus(),
                                            QDBusServiceWatcher::WatchForRegistration, this);
    auto *giveUp = new QTimer(watcher);
    giveUp->setSingleShot(true);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this, watcher, call] {
        watcher->deleteLater();
        sendActivation(call, false);
    });
    connect(giveUp, &QTimer::timeout, this, [this, watcher] {
        watcher->deleteLater();
        qCWarning(lcAgent) << "the application did not come up for the clicked alarm";
        clickHandled();
    });
    // Detached: the application outlives the agent.
    if (!QProcess::startDetached(m_options.applicationProgram, {})) {
        qCWarning(lcAgent) << "could not start" << m_options.applicationProgram << "for the clicked alarm";
        watcher->deleteLater();
        clickHandled();
        return;
    }
    giveUp->start(kActivationTimeoutMs);
}

void AlarmAgent::clickHandled()
{
    --m_clicksInFlight;
    updateIdle();
}

} // namespace tollis::agent
