#include "UserNotificationCenter.h"

#include "Paths/Paths.h"
#include "UserNotifications/LiveNotificationSoundPlayer.h"
#include "UserNotifications/UserNotificationCenterDelegate.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>

#include <algorithm>

namespace tollis::platform {

namespace {

Q_LOGGING_CATEGORY(lcCenter, "tollis.usernotifications")

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultSoundPath = QStringLiteral("/usr/share/sounds/freedesktop/stereo/message-new-instant.oga");
constexpr int kBusCallTimeoutMs = 3000;
constexpr qsizetype kMaxShown = 256;

std::mutex s_currentMutex;
std::shared_ptr<UserNotificationCenter> s_current;

bool isBareFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

UserNotificationCenter::UserNotificationCenter(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_store(m_options.storePath.isEmpty() ? defaultStorePath() : m_options.storePath)
    , m_timer(this)
{
    if (m_options.soundsDirectory.isEmpty())
        m_options.soundsDirectory = soundsDirectory();
    m_state = m_store.load();

    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &UserNotificationCenter::deliverDueRequests);

    // Matched on the service name: the bus delivers these only when they come
    // from the current owner of the notification service, so another peer
    // cannot fake a click.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
        bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
        // A service that restarts numbers its notifications afresh, and it
        // sends no close for the ones it forgot: the ids we kept would
        // then name other applications' notifications.
        auto *watcher = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
            m_shown.clear();
            m_shownOrder.clear();
        });
    }

    // Requests whose moment passed while nothing ran go off now, once the
    // event loop runs.
    QMetaObject::invokeMethod(this, &UserNotificationCenter::deliverDueRequests, Qt::QueuedConnection);
}

UserNotificationCenter::~UserNotificationCenter()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                       SLOT(onActionInvoked(uint, QString)));
        bus.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                       SLOT(onNotificationClosed(uint, uint)));
    }
}

std::shared_ptr<UserNotificationCenter> UserNotificationCenter::current()
{
    std::lock_guard lock(s_currentMutex);
    if (!s_current) {
        auto *center = new UserNotificationCenter();
        // Its timer and bus signals belong on the application's thread.
        if (QCoreApplication::instance() && center->thread() != QCoreApplication::instance()->thread())
            center->moveToThread(QCoreApplication::instance()->thread());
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
    return (m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc()).toUTC();
}

bool UserNotificationCenter::serviceAvailable() const
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QDBusReply<bool> registered = bus.interface()->isServiceRegistered(kService);
    if (registered.isValid() && registered.value())
        return true;
    // A service the bus starts on first use counts as present.
    const QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("/org/freedesktop/DBus"),
                                                             QStringLiteral("org.freedesktop.DBus"),
                                                             QStringLiteral("ListActivatableNames"));
    const QDBusReply<QStringList> names = bus.call(call, QDBus::Block, kBusCallTimeoutMs);
    return names.isValid() && names.value().contains(kService);
}

NotificationSettings UserNotificationCenter::notificationSettings()
{
    bool requested = false;
    {
        std::lock_guard lock(m_mutex);
        requested = m_state.authorizationRequested;
    }
    const bool available = serviceAvailable();
    NotificationSettings settings;
    if (requested)
        settings.authorizationStatus =
            available ? NotificationAuthorizationStatus::Authorized : NotificationAuthorizationStatus::Denied;
    if (!available)
        return settings;

    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
    const QDBusReply<QStringList> capabilities = bus.call(call, QDBus::Block, kBusCallTimeoutMs);
    if (!capabilities.isValid()) {
        qCWarning(lcCenter) << "notification service did not list its capabilities:" << capabilities.error().message();
        settings.alertStyle = NotificationAlertStyle::Banner;
        return settings;
    }
    const QStringList caps = capabilities.value();
    settings.alertStyle = caps.contains(QStringLiteral("actions")) && caps.contains(QStringLiteral("persistence"))
        ? NotificationAlertStyle::Alert
        : NotificationAlertStyle::Banner;
    return settings;
}

bool UserNotificationCenter::requestAuthorization()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_state.authorizationRequested) {
            m_state.authorizationRequested = true;
            if (!m_store.save(m_state))
                qCWarning(lcCenter) << "could not record the authorisation request in" << m_store.path();
        }
    }
    return serviceAvailable();
}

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
        if (!(interval.interval > 0))
            return QStringLiteral("the time interval must be greater than 0");
        interval.fireDate = now().addMSecs(static_cast<qint64>(interval.interval * 1000.0));
    }

    {
        std::lock_guard lock(m_mutex);
        PendingNotificationStore::State next = m_state;
        auto it = std::find_if(next.pending.begin(), next.pending.end(),
                               [&](const NotificationRequest &r) { return r.identifier == request.identifier; });
        if (it != next.pending.end())
            *it = std::move(request);
        else
            next.pending.append(std::move(request));
        if (!m_store.save(next))
            return QStringLiteral("could not write the pending notifications to ") + m_store.path();
        m_state = std::move(next);
    }
    scheduleRearm();
    return std::nullopt;
}

QList<PendingNotificationRequest> UserNotificationCenter::pendingNotificationRequests() const
{
    std::lock_guard lock(m_mutex);
    QList<PendingNotificationRequest> result;
    result.reserve(m_state.pending.size());
    for (const NotificationRequest &request : m_state.pending)
        result.append({request, dueMoment(request)});
    return result;
}

void UserNotificationCenter::removePendingNotificationRequests(const QStringList &identifiers)
{
    {
        std::lock_guard lock(m_mutex);
        const qsizetype removed = m_state.pending.removeIf(
            [&](const NotificationRequest &r) { return identifiers.contains(r.identifier); });
        if (removed == 0)
            return;
        if (!m_store.save(m_state))
            qCWarning(lcCenter) << "could not write the pending notifications to" << m_store.path();
    }
    scheduleRearm();
}

void UserNotificationCenter::removeAllPendingNotificationRequests()
{
    {
        std::lock_guard lock(m_mutex);
        m_state.pending.clear();
        if (!m_store.save(m_state))
            qCWarning(lcCenter) << "could not write the pending notifications to" << m_store.path();
    }
    scheduleRearm();
}

std::optional<QDateTime> UserNotificationCenter::dueMoment(const NotificationRequest &request)
{
    if (const auto *calendar = std::get_if<CalendarNotificationTrigger>(&request.trigger))
        return calendar->nextTriggerDate();
    return std::get<TimeIntervalNotificationTrigger>(request.trigger).fireDate;
}

void UserNotificationCenter::scheduleRearm()
{
    if (QThread::currentThread() == thread())
        rearm();
    else
        QMetaObject::invokeMethod(this, &UserNotificationCenter::rearm, Qt::QueuedConnection);
}

void UserNotificationCenter::rearm()
{
    std::optional<QDateTime> next;
    {
        std::lock_guard lock(m_mutex);
        for (const NotificationRequest &request : std::as_const(m_state.pending)) {
            const auto moment = dueMoment(request);
            if (moment && (!next || *moment < *next))
                next = moment;
        }
    }
    if (!next) {
        m_timer.stop();
        return;
    }
    // Timers run on the monotonic clock, which stops during suspend and
    // ignores clock changes: sleep at most the bounded interval and look at
    // the wall clock again.
    const qint64 untilDue = std::max<qint64>(0, now().msecsTo(*next));
    const qint64 maxInterval = std::max<qint64>(1, m_options.maxTimerInterval.count());
    m_timer.start(static_cast<int>(std::min(untilDue, maxInterval)));
}

void UserNotificationCenter::deliverDueRequests()
{
    QList<std::pair<QDateTime, NotificationRequest>> due;
    const QDateTime moment = now();
    {
        std::lock_guard lock(m_mutex);
        QList<NotificationRequest> keep;
        for (NotificationRequest &request : m_state.pending) {
            const auto when = dueMoment(request);
            if (!when || *when <= moment)
                due.append({when.value_or(moment), std::move(request)});
            else
                keep.append(std::move(request));
        }
        m_state.pending = std::move(keep);
        if (!due.isEmpty()) {
            if (!m_store.save(m_state))
                qCWarning(lcCenter) << "could not write the pending notifications to" << m_store.path();
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (auto &[when, request] : due) {
        const QString identifier = request.identifier;
        present(DeliveredNotification{std::move(request), moment});
        Q_EMIT notificationDelivered(identifier);
    }
    rearm();
}

void UserNotificationCenter::present(const DeliveredNotification &notification)
{
    NotificationPresentationOptions options{true, true};
    if (m_delegate)
        options = m_delegate->willPresent(*this, notification);

    if (options.banner) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
        // The center plays the sound itself, so the service stays silent.
        const QVariantMap hints{{QStringLiteral("suppress-sound"), true}};
        call << m_options.applicationName << uint(0) << QString() << notification.request.content.title
             << notification.request.content.body
             << QStringList{NotificationResponse::defaultActionIdentifier, m_options.defaultActionLabel} << hints
             << int(-1);
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kBusCallTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, notification](QDBusPendingCallWatcher *finished) {
                    finished->deleteLater();
                    const QDBusPendingReply<uint> reply = *finished;
                    if (reply.isError()) {
                        qCWarning(lcCenter) << "the notification service did not show" << notification.request.identifier
                                            << reply.error().message();
                        return;
                    }
                    const uint id = reply.value();
                    if (!m_shown.contains(id))
                        m_shownOrder.append(id);
                    m_shown.insert(id, notification);
                    while (m_shownOrder.size() > kMaxShown)
                        m_shown.remove(m_shownOrder.takeFirst());
                    Q_EMIT notificationShown(notification.request.identifier, id);
                });
    }
    if (options.sound && notification.request.content.sound)
        playSound(*notification.request.content.sound);
}

void UserNotificationCenter::playSound(const NotificationSound &sound)
{
    QString path;
    if (sound.kind == NotificationSound::Kind::Named && isBareFileName(sound.name)) {
        const QString named = m_options.soundsDirectory + QLatin1Char('/') + sound.name;
        if (QFile::exists(named))
            path = named;
        else
            qCWarning(lcCenter) << "notification sound" << sound.name << "is missing; playing the default sound";
    }
    if (path.isEmpty())
        path = kDefaultSoundPath;
    if (!QFile::exists(path))
        return;
    if (!m_options.soundPlayer)
        m_options.soundPlayer = std::make_shared<LiveNotificationSoundPlayer>();
    m_options.soundPlayer->play(path);
}

void UserNotificationCenter::onActionInvoked(uint notificationId, const QString &actionKey)
{
    const auto it = m_shown.constFind(notificationId);
    if (it == m_shown.constEnd())
        return; // not one of ours
    if (!m_delegate)
        return;
    const NotificationResponse response{*it, actionKey};
    // The service needs no answer once the click was handled.
    m_delegate->didReceive(*this, response, [] {});
}

void UserNotificationCenter::onNotificationClosed(uint notificationId, uint)
{
    if (m_shown.remove(notificationId))
        m_shownOrder.removeOne(notificationId);
}

} // namespace tollis::platform
