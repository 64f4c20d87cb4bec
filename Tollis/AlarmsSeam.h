#pragma once

// SEAM: stands in for Tollis::Alarms' MeetAlarmNavigationPayload until that
// library lands; removed then.

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace tollis::app::alarms {

struct MeetAlarmNavigationPayload
{
    QString metName;
    QDateTime metDate;
    friend bool operator==(const MeetAlarmNavigationPayload &, const MeetAlarmNavigationPayload &) = default;
};

} // namespace tollis::app::alarms

Q_DECLARE_METATYPE(tollis::app::alarms::MeetAlarmNavigationPayload)
