/*
 * Turns a calendar trigger's local wall-clock fields into a UTC moment and back, and picks the
 * fire moment of either trigger kind.
 */
#include "NotificationRequest.h"

namespace tollis::platform {

CalendarNotificationTrigger CalendarNotificationTrigger::matching(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const QTime time = local.time();
    // Rebuilding from whole fields drops milliseconds: 09:30:15.742 becomes 09:30:15.
    return {local.date(), QTime(time.hour(), time.minute(), time.second())};
}

std::optional<QDateTime> CalendarNotificationTrigger::nextTriggerDate() const
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return std::nullopt;
    return local.toUTC();
}

std::optional<QDateTime> nextTriggerDate(const NotificationRequest &request)
{
    if (const auto *calendar = std::get_if<CalendarNotificationTrigger>(&request.trigger))
        return calendar->nextTriggerDate();
    // Any other trigger is the interval kind, and its stored fire date is returned as it is.
    return std::get<TimeIntervalNotificationTrigger>(request.trigger).fireDate;
}

} // namespace tollis::platform
