#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace tollis::app {

// What a clicked meeting alarm asks the schedule to open: the meeting's
// name and start as the alarm recorded them. The object of openMeetFromAlarm.
struct MeetAlarmNavigationPayload
{
    QString metName;
    QDateTime metDate;

    friend bool operator==(const MeetAlarmNavigationPayload &, const MeetAlarmNavigationPayload &) = default;
};

} // namespace tollis::app

Q_DECLARE_METATYPE(tollis::app::MeetAlarmNavigationPayload)
