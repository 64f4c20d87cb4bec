#pragma once

#include "UserNotifications/UserNotificationCenterDelegate.h"

namespace tollis::app {

// The delegate of the application's user-notification center: alarms show
// their banner and play their sound while the application runs, and a
// clicked alarm posts openMeetFromAlarm with a MeetAlarmNavigationPayload.
class MeetAlarmNotificationDelegate final : public platform::UserNotificationCenterDelegate
{
public:
    // The one instance, alive for the whole run.
    [[nodiscard]] static MeetAlarmNotificationDelegate &shared();

    // Makes shared() the delegate of the application's current center.
    static void install();

    platform::NotificationPresentationOptions willPresent(platform::UserNotificationCenter &center,
                                                          const platform::DeliveredNotification &notification) override;

    // Posts openMeetFromAlarm when the user info holds "metName" (text) and
    // "metDate" (seconds since 1970, a number); nothing otherwise. The
    // completion handler is called once, after any post.
    void didReceive(platform::UserNotificationCenter &center, const platform::NotificationResponse &response,
                    const std::function<void()> &completionHandler) override;

private:
    MeetAlarmNotificationDelegate() = default;
};

} // namespace tollis::app
