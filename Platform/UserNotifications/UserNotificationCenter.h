#pragma once

#include "UserNotifications/NotificationRequest.h"
#include "UserNotifications/PendingNotificationStore.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tollis::platform {

class NotificationSoundPlayer;
class UserNotificationCenterDelegate;

// How a UserNotificationCenter is made; every field has a default.
struct UserNotificationCenterOptions
{
    using Clock = std::function<QDateTime()>;

    QString storePath;       // default: <application support>/pending-notifications.json
    QString soundsDirectory; // default: soundsDirectory()
    Clock clock;             // default: the system's wall clock
    std::shared_ptr<NotificationSoundPlayer> soundPlayer; // default: QtMultimedia playback
    // Longest the timer sleeps before looking at the wall clock again, so a
    // suspend, a clock change or a time-zone change is noticed soon.
    std::chrono::milliseconds maxTimerInterval{std::chrono::seconds(15)};
    QString applicationName = QStringLiteral("Tollis");
    QString defaultActionLabel = QStringLiteral("Open");
};

// The application's own user-notification center. Pending requests live in
// an owner-only file in the application-support folder, so they survive a
// restart; a timer re-armed against the wall clock delivers each at its
// moment through the desktop's notification service
// (org.freedesktop.Notifications on the session bus), with a default
// action whose click reaches the delegate. The center plays the request's
// sound itself and asks the service for silence.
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

    // Adds a request, replacing a pending one with the same identifier.
    // Returns the failure text, or nothing when the request was stored.
    [[nodiscard]] std::optional<QString> add(NotificationRequest request);
    [[nodiscard]] QList<PendingNotificationRequest> pendingNotificationRequests() const;
    void removePendingNotificationRequests(const QStringList &identifiers);
    void removeAllPendingNotificationRequests();

    [[nodiscard]] QDateTime now() const;

public Q_SLOTS:
    // Delivers every pending request whose moment has come, then re-arms.
    void deliverDueRequests();

Q_SIGNALS:
    // A due request was taken from the pending list and handed to the
    // service (whether or not the service answered).
    void notificationDelivered(const QString &identifier);
    // The service showed it under `notificationId`; from now on a click on it
    // reaches the delegate.
    void notificationShown(const QString &identifier, uint notificationId);

private Q_SLOTS:
    void onActionInvoked(uint notificationId, const QString &actionKey);
    void onNotificationClosed(uint notificationId, uint reason);

private:
    [[nodiscard]] bool serviceAvailable() const;
    [[nodiscard]] static std::optional<QDateTime> dueMoment(const NotificationRequest &request);
    void scheduleRearm();
    void rearm();
    void present(const DeliveredNotification &notification);
    void playSound(const NotificationSound &sound);

    Options m_options;
    PendingNotificationStore m_store;
    mutable std::mutex m_mutex; // guards m_state and the file
    PendingNotificationStore::State m_state;
    QTimer m_timer;
    UserNotificationCenterDelegate *m_delegate = nullptr;
    // Notifications this center sent and the service still shows, by the
    // service's id: only these are answered when clicked.
    QHash<uint, DeliveredNotification> m_shown;
    QList<uint> m_shownOrder;
};

} // namespace tollis::platform
