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

    // How to present a notification that goes off while the application runs.
    virtual NotificationPresentationOptions willPresent(UserNotificationCenter &center,
                                                        const DeliveredNotification &notification) = 0;

    // The user clicked a notification this center sent; `completionHandler`
    // must be called exactly once when the delegate is done.
    virtual void didReceive(UserNotificationCenter &center, const NotificationResponse &response,
                            const std::function<void()> &completionHandler) = 0;
};

} // namespace tollis::platform
