#pragma once

#include "AlarmAgentOptions.h"

#include "UserNotifications/NotificationRequest.h"
#include "UserNotifications/PendingNotificationStore.h"

#include <QDBusMessage>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>

namespace tollis::platform {
class FileLock;
}

namespace tollis::agent {

// The notification agent: the only deliverer of the pending requests of the
// application's user-notification center. It reads the shared pending file
// (under the lock the application honours too), delivers each request at
// its moment on the wall clock through the desktop's notification service
// with a default action, plays its sound, and keeps running while anything
// is pending or on screen. A click on one of its notifications activates
// the application (org.freedesktop.Application, starting it when needed)
// with the request's identifier and user info.
//
// One agent per user: a lock file beside the pending file, and the agent's
// name on the session bus, under which the application wakes it (and the
// bus starts it).
class AlarmAgent : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.tollis.Tollis.AlarmAgent")
public:
    enum class StartResult { Started, AnotherAgentRuns, NoBus };

    explicit AlarmAgent(AlarmAgentOptions options = {}, QObject *parent = nullptr);
    ~AlarmAgent() override;

    // Takes the per-user lock (waiting a little for an agent that is
    // leaving) and the agent's bus name; once the event loop runs, delivers
    // what fell due while no agent ran and schedules the rest.
    [[nodiscard]] StartResult start();
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] QDateTime now() const;

public Q_SLOTS:
    // Exported: the application changed the pending requests.
    Q_SCRIPTABLE void Reschedule();

Q_SIGNALS:
    // A due request was taken from the pending file and handed to the
    // notification service (whether or not the service answered).
    void notificationDelivered(const QString &identifier);
    // The service showed it under `notificationId`; from now on a click on
    // it activates the application.
    void notificationShown(const QString &identifier, uint notificationId);
    // The agent left: nothing was pending or on screen for the idle delay,
    // or the session bus went away. Its name and lock are released.
    void finished();

private Q_SLOTS:
    void onActionInvoked(uint notificationId, const QString &actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    struct Due
    {
        QDateTime when;
        platform::NotificationRequest request;
    };

    void tick();
    [[nodiscard]] bool takeName();
    void updateIdle();
    void leaveIfIdle();
    void finish();
    void release();
    void present(const platform::DeliveredNotification &notification);
    void playSound(const platform::NotificationSound &sound);
    void openInApplication(const platform::DeliveredNotification &notification);
    void sendActivation(const QDBusMessage &call, bool mayStartApplication);
    void startApplicationThenSend(const QDBusMessage &call);
    void clickHandled();

    AlarmAgentOptions m_options;
    platform::PendingNotificationStore m_store;
    std::unique_ptr<platform::FileLock> m_instanceLock;
    bool m_running = false;
    QTimer m_timer;
    QTimer m_idleTimer;
    qsizetype m_pendingCount = 0;
    int m_notifiesInFlight = 0;
    int m_clicksInFlight = 0;
    bool m_warnedNoService = false;
    // Delivered while the pending file could not be written: kept out of
    // later deliveries until the file no longer holds them.
    QSet<QString> m_unrecorded;
    // Notifications this agent sent and the service still shows, by the
    // service's id: only these are answered when clicked.
    QHash<uint, platform::DeliveredNotification> m_shown;
    QList<uint> m_shownOrder;
};

} // namespace tollis::agent
