#pragma once

#include <MeetEntity.h>

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <functional>

namespace tollis::widget {

// The meetings of one day, or an empty list and whether access is missing.
struct ScheduleWidgetMeetings
{
    QList<meetings::MeetEntity> meetings;
    bool hasAccessError = false;
};

// The widget's only access to meetings: the calendar folder, read through
// the meeting use case, for the calendars the application left visible. It
// reads the two files the application keeps for the widget (the enabled
// account kinds, the hidden calendars) on every call, opens no encrypted
// store, touches no keychain, never reaches the backend and writes nothing.
// Synchronous; run it on a worker thread. Calls may overlap.
class ScheduleWidgetController
{
public:
    struct Options
    {
        // The zone that decides which instants share a day.
        QTimeZone calendar = QTimeZone::systemTimeZone();
        // The current moment the read window is anchored on; the clock when empty.
        std::function<QDateTime()> now;
    };

    ScheduleWidgetController() = default;
    explicit ScheduleWidgetController(Options options);

    // The meetings that start on the day of `day`, by start. Without an
    // enabled calendar-folder account nothing else is read and the answer is
    // empty. Only denied calendar access sets hasAccessError; every other
    // failure gives an empty list without it.
    [[nodiscard]] ScheduleWidgetMeetings getTodaysMeetings(const QDateTime &day) const;

private:
    Options m_options;
};

} // namespace tollis::widget
