#pragma once

#include "UserNotifications/NotificationRequest.h"
#include "UserNotifications/PendingNotificationStore.h"

#include <QDBusError>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tollis::platform {

class UserNotificationCenterDelegate;

// How a UserNotificationCenter is made; every field has a default.
struct UserNotificationCenterOptions
{
    using Clock = std::function<QDateTime()>;

    QString storePath; // default: <application support>/pending-notifications.json
    Clock clock;       // default: the system's wall clock
};

// The application's own user-notification center. Pending requests live in
// an owner-only file in the application-support folder, so they survive a
// restart. Delivery belongs to the notification agent (tollis-alarm-agent),
// a small program of its own that keeps running while requests are pending,
// whether or not the application runs: it shows each request at its moment
// through the desktop's notification service, plays its sound, and
// activates the application when the user clicks it. The center writes the
// file under the lock both processes honour and tells the agent over the
// session bus to look again, which starts the agent by D-Bus activation
// when it is not running.
//
// Lives on the thread that made it (the main thread); the request and
// settings operations may be called from any thread.
class UserNotificationCenter : public QObject
{
    Q_OBJECT
public:
    using Options = UserNotificationCenterOptions;

    explicit UserNotificationCenter(Options options = {}, QObject *parent = nullptr);
    ~UserNotificationCenter() override;

    // The application's center, made with default options on first use
    // unless one was installed with setCurrent().
    [[nodiscard]] static std::shared_ptr<UserNotificationCenter> current();
    static void setCurrent(std::shared_ptr<UserNotificationCenter> center);

    // Where named sounds are looked up: <application support>/Sounds.
    [[nodiscard]] static QString soundsDirectory();
    [[nodiscard]] static QString defaultStorePath();

    // Not owned; must outlive the center or be unset.
    void setDelegate(UserNotificationCenterDelegate *delegate);

    // Not determined until asked; afterwards authorised while a notification
    // service is on the session bus, denied otherwise. Alert style: alert when
    // the service offers actions and persistence, banner when it only shows,
    // none without a service.
    [[nodiscard]] NotificationSettings notificationSettings();
    // Records that the user was asked; true when a service is on the bus.
    [[nodiscard]] bool requestAuthorization();

    // Adds a request, replacing a pending one with the same identifier, and
    // wakes the agent. Returns the failure text, or nothing when the request
    // was stored.
    [[nodiscard]] std::optional<QString> add(NotificationRequest request);
    [[nodiscard]] QList<PendingNotificationRequest> pendingNotificationRequests() const;
    void removePendingNotificationRequests(const QStringList &identifiers);
    void removeAllPendingNotificationRequests();

    [[nodiscard]] QDateTime now() const;

    // The program started when the agent cannot be activated over the bus
    // (Tollis run from its build folder), with its arguments. Empty (the
    // default): rely on activation alone.
    void setAgentProgram(const QString &program, const QStringList &arguments = {});

    // Tells the agent to look at the pending requests again, starting it
    // when it is not running: by D-Bus activation, else the agent program.
    void wakeAgent();
    // wakeAgent() when requests are pending: at start-up, so what fell due
    // while nothing ran is delivered now.
    void wakeAgentIfPending();

    // The user clicked one of the center's notifications (reported by the
    // agent through the application's activation): hands it to the delegate.
    void receiveResponse(const NotificationResponse &response);

private Q_SLOTS:
    void onAgentAwake();
    void onAgentUnreachable(const QDBusError &error);

private:
    [[nodiscard]] bool serviceAvailable() const;
    void callAgent(bool startIfNeeded);
    void startAgentProgram();

    Options m_options;
    PendingNotificationStore m_store;
    UserNotificationCenterDelegate *m_delegate = nullptr;
    mutable std::mutex m_agentMutex; // guards the agent program fields
    QString m_agentProgram;
    QStringList m_agentArguments;
    qint64 m_agentStartedAtMs = -1; // monotonic; main thread only
};

} // namespace tollis::platform
