/*
 * Holds the single delegate that the application's notification center calls back. willPresent
 * keeps the banner and sound of alarms delivered while the application is in front. didReceive
 * turns the user info of a clicked alarm back into a MeetAlarmNavigationPayload and posts it on
 * the NotificationCenter. install registers with whatever center is current at that moment, so it
 * must follow UserNotificationCenter::setCurrent.
 */
#include "MeetAlarmNotificationDelegate.h"

#include "MeetAlarmNavigationPayload.h"

#include "Notifications/NotificationCenter.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QTimeZone>

#include <cmath>

namespace tollis::app {

MeetAlarmNotificationDelegate &MeetAlarmNotificationDelegate::shared()
{
    // A function-local static is built on the first call and lives until exit, so the pointer the
    // center keeps stays valid.
    static MeetAlarmNotificationDelegate instance;
    return instance;
}

void MeetAlarmNotificationDelegate::install()
{
    platform::UserNotificationCenter::current()->setDelegate(&shared());
}

platform::NotificationPresentationOptions
MeetAlarmNotificationDelegate::willPresent(platform::UserNotificationCenter &, const platform::DeliveredNotification &)
{
    return {.banner = true, .sound = true};
}

void MeetAlarmNotificationDelegate::didReceive(platform::UserNotificationCenter &,
                                               const platform::NotificationResponse &response,
                                               const std::function<void()> &completionHandler)
{
    const QJsonObject &userInfo = response.notification.request.content.userInfo;
    const QJsonValue name = userInfo.value(QLatin1String("metName"));
    const QJsonValue date = userInfo.value(QLatin1String("metDate"));
    // Missing, non-numeric, infinite or out-of-range dates post nothing. The 1e12-second bound
    // keeps date*1000 far inside qint64 and the range of llround.
    if (name.isString() && date.isDouble() && std::isfinite(date.toDouble()) && std::abs(date.toDouble()) < 1e12) {
        // Rounding, not truncating, keeps the fraction that came in: 1893920400.25 gives
        // 1893920400250 ms, and a .7 that arrives as .69999… still gives 700 ms.
        const auto milliseconds = static_cast<qint64>(std::llround(date.toDouble() * 1000.0));
        const MeetAlarmNavigationPayload payload{name.toString(),
                                                 QDateTime::fromMSecsSinceEpoch(milliseconds, QTimeZone::utc())};
        platform::NotificationCenter::instance()->post(platform::NotificationCenter::openMeetFromAlarm,
                                                       QVariant::fromValue(payload));
    }
    // Runs whether or not a post happened; a null handler is skipped.
    if (completionHandler)
        completionHandler();
}

} // namespace tollis::app
