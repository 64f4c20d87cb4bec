#pragma once

#include "UserNotifications/NotificationRequest.h"

#include <functional>

namespace tollis::platform {

class UserNotificationCenter;

// What the application tells the center about its notifications. The
// center calls it on the thread it lives on (the main thread).
class UserNotificationCenterDelegate
{
public:
    virtual ~UserNotificationCenterDelegate() = default;

    // How to present a notification that goes off while the application
    // runs. Delivery belongs to the notification agent, which shows every
    // request with its banner and its sound whether or not the application
    // runs; the center does not ask.
    virtual NotificationPresentationOptions willPresent(UserNotificationCenter &center,
                                                        const DeliveredNotification &notification) = 0;

    // The user clicked one of the center's notifications (the agent reports
    // it through the application's activation); `completionHandler` must be
    // called exactly once when the delegate is done.
    virtual void didReceive(UserNotificationCenter &center, const NotificationResponse &response,
                            const std::function<void()> &completionHandler) = 0;
};

} // namespace tollis::platform
