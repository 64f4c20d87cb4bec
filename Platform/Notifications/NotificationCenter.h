#pragma once

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QVariant>

#include <utility>

namespace tollis::platform {

// The process's one centre of named in-process notifications. A post is
// delivered to observers on the main thread: directly when posted there,
// queued when posted from another thread, in the order of posting.
class NotificationCenter final : public QObject
{
    Q_OBJECT

public:
    // The names the application posts.
    static constexpr QLatin1String openMeetFromAlarm{"openMeetFromAlarm"};
    static constexpr QLatin1String showUserSettings{"showUserSettings"};
    static constexpr QLatin1String userAccountDidChange{"userAccountDidChange"};
    static constexpr QLatin1String calendarAccountsDidChange{"calendarAccountsDidChange"};
    static constexpr QLatin1String hiddenCalendarsDidChange{"hiddenCalendarsDidChange"};
    static constexpr QLatin1String alarmScheduleDidChange{"alarmScheduleDidChange"};

    [[nodiscard]] static NotificationCenter *instance();

    // Safe from any thread.
    void post(const QString &name, const QVariant &payload = {});

    // Calls `handler(payload)` for each post of `name` while `context` lives,
    // on `context`'s thread.
    template<typename Handler>
    QMetaObject::Connection observe(const QString &name, const QObject *context, Handler &&handler)
    {
        return connect(this, &NotificationCenter::posted, context,
                       [name, handler = std::forward<Handler>(handler)](const QString &posted, const QVariant &payload) {
                           if (posted == name)
                               handler(payload);
                       });
    }

Q_SIGNALS:
    void posted(const QString &name, const QVariant &payload);

private:
    NotificationCenter();
};

} // namespace tollis::platform
