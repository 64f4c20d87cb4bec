#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTime>

#include <optional>
#include <variant>

namespace tollis::platform {

// The values the user-notification center works with: what a pending
// request holds, when it goes off, and what the center reports back.

enum class NotificationAuthorizationStatus { NotDetermined, Denied, Authorized, Provisional, Ephemeral };

enum class NotificationAlertStyle { None, Banner, Alert };

struct NotificationSettings
{
    NotificationAuthorizationStatus authorizationStatus = NotificationAuthorizationStatus::NotDetermined;
    NotificationAlertStyle alertStyle = NotificationAlertStyle::None;
};

// The sound played when a notification is delivered: the default sound,
// or a file of that name in the center's sounds folder.
struct NotificationSound
{
    enum class Kind { Default, Named };
    Kind kind = Kind::Default;
    QString name;

    [[nodiscard]] static NotificationSound defaultSound() { return {}; }
    [[nodiscard]] static NotificationSound named(const QString &fileName) { return {Kind::Named, fileName}; }
    friend bool operator==(const NotificationSound &, const NotificationSound &) = default;
};

struct NotificationContent
{
    QString title;
    QString body;
    std::optional<NotificationSound> sound; // absent: silent
    QJsonObject userInfo;                   // keeps text and number types through the pending file
};

// Goes off once when the local wall clock shows this date and time (whole
// seconds). The fields are kept, not the moment, so a change of time zone
// moves the moment with the wall clock.
struct CalendarNotificationTrigger
{
    QDate date;
    QTime time;

    // The fields of `moment` in the current local time zone, fractions dropped.
    [[nodiscard]] static CalendarNotificationTrigger matching(const QDateTime &moment);
    // The moment these fields name in the current local time zone (UTC), or
    // nothing when the fields are not a valid date and time.
    [[nodiscard]] std::optional<QDateTime> nextTriggerDate() const;
    friend bool operator==(const CalendarNotificationTrigger &, const CalendarNotificationTrigger &) = default;
};

// Goes off once, `interval` seconds after the request was added. The center
// fills `fireDate` when it takes the request.
struct TimeIntervalNotificationTrigger
{
    double interval = 0;
    QDateTime fireDate;
};

using NotificationTrigger = std::variant<CalendarNotificationTrigger, TimeIntervalNotificationTrigger>;

struct NotificationRequest
{
    QString identifier;
    NotificationContent content;
    NotificationTrigger trigger;
};

// When the request goes off: its calendar moment, or the fire date of its
// time interval; nothing when its fields name no valid moment.
[[nodiscard]] std::optional<QDateTime> nextTriggerDate(const NotificationRequest &request);

struct PendingNotificationRequest
{
    NotificationRequest request;
    std::optional<QDateTime> nextTriggerDate;
};

struct DeliveredNotification
{
    NotificationRequest request;
    QDateTime date;
};

struct NotificationResponse
{
    // The action the user took; clicking the notification itself gives
    // `defaultActionIdentifier`.
    static inline const QString defaultActionIdentifier = QStringLiteral("default");

    DeliveredNotification notification;
    QString actionIdentifier;
};

struct NotificationPresentationOptions
{
    bool banner = false;
    bool sound = false;
};

} // namespace tollis::platform
