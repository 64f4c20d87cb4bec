#pragma once

#include "AlarmAgentOptions.h"

#include "UserNotifications/NotificationRequest.h"
#include "UserNotifications/PendingNotificationStore.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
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
// A request leaves the pending file only once the service has answered
// for it. Asked again after a refusal, a bounded number of times, it is
// shown at most once all the same: before each call the agent notes the
// request in a journal file of its own, and a request found there at the
// next start (the agent was killed before it could record the answer) is
// dropped unshown, since it may already be on screen. Its sound plays once,
// with the first call, so the alarm rings on time and never twice.
//
// A file written by a newer version is left alone: the agent logs it and
// leaves, so the newer agent can take over.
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
    // The service showed it under `notificationId`; from now on a click on
    // it activates the application.
    void notificationShown(const QString &identifier, uint notificationId);
    // The agent left: nothing was pending or on screen for the idle delay,
    // the session bus went away, or the pending file is of a newer format.
    // Its name and lock are released.
    void finished();

private Q_SLOTS:
    void onActionInvoked(uint notificationId, const QString &actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    struct Due
    {
        QDateTime when;
        QString key;
        platform::NotificationRequest request;
    };
    // How a due request's showing goes, by delivery key (identifier and
    // moment), while it is in the pending file.
    struct Delivery
    {
        bool inFlight = false; // a Notify call awaits its answer
        bool sounded = false;  // its sound has played
        int refusals = 0;
        qint64 retryAtMs = 0; // after a refusal: not asked again before (m_uptime)
    };
    enum class NotifyFailure { NoService, InDoubt, Refused };

    void tick();
    [[nodiscard]] bool takeName();
    void updateIdle();
    void leaveIfIdle();
    void finish();
    void release();
    void present(const QString &key, const platform::DeliveredNotification &notification);
    void notifyAnswered(const QString &key, const platform::DeliveredNotification &notification,
                        const QDBusPendingCall &reply);
    [[nodiscard]] static NotifyFailure classify(const QDBusError &error);
    [[nodiscard]] QString journalPath() const;
    void loadJournal();
    void syncJournal();
    void playSound(const platform::NotificationSound &sound);
    void openInApplication(const platform::DeliveredNotification &notification);
    void sendActivation(const QDBusMessage &call, bool mayStartApplication);
    void startApplicationThenSend(const QDBusMessage &call);
    void clickHandled();

    AlarmAgentOptions m_options;
    platform::PendingNotificationStore m_store;
    std::unique_ptr<platform::FileLock> m_instanceLock;
    bool m_running = false;
    // Retries wait a duration, whatever the wall clock does meanwhile.
    QElapsedTimer m_uptime;
    QTimer m_timer;
    QTimer m_idleTimer;
    qsizetype m_pendingCount = 0;
    int m_notifiesInFlight = 0;
    int m_clicksInFlight = 0;
    bool m_warnedNoService = false;
    QHash<QString, Delivery> m_deliveries;
    // Shown, possibly shown, or given up, by delivery key: never shown
    // (again), and dropped from the pending file at its next write.
    QSet<QString> m_done;
    // What the journal file holds: the keys of m_done and those in flight.
    QSet<QString> m_journaled;
    // Notifications this agent sent and the service still shows, by the
    // service's id: only these are answered when clicked.
    QHash<uint, platform::DeliveredNotification> m_shown;
    QList<uint> m_shownOrder;
};

} // namespace tollis::agent
