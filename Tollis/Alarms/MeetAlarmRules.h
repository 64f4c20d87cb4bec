#pragma once

#include "Defaults/Defaults.h"
#include "MeetEntity.h"

#include <QDateTime>
#include <QSet>
#include <QString>

namespace tollis::app {

// The settings the alarm rules depend on, read once: the events created in
// the application and the calendars enabled for alarms. A view that judges
// many meetings at once (a day's cards) reads them once and asks this value,
// instead of opening the settings file for every meeting. The rules are the
// ones of MeetAlarmUtil, which asks a fresh reading of this type.
class MeetAlarmRules
{
public:
    // No meeting but a backend one is allowed an alarm.
    MeetAlarmRules() = default;

    // Created-here events always from the standard defaults, alarm-enabled
    // calendars from `defaults`. Blocks on the settings file: worker thread.
    [[nodiscard]] static MeetAlarmRules read(const platform::Defaults &defaults = platform::Defaults::standard());

    // Backend meetings; meetings created in the application; meetings of
    // calendars enabled for alarms.
    [[nodiscard]] bool isAlarmAllowed(const meetings::MeetEntity &meet) const;
    // Allowed, not all-day, and starting at or after `now`.
    [[nodiscard]] bool isAlarmEligible(const meetings::MeetEntity &meet, const QDateTime &now) const;

    friend bool operator==(const MeetAlarmRules &, const MeetAlarmRules &) = default;

private:
    QSet<QString> m_appCreatedIdentifiers;
    QSet<QString> m_alarmEnabledCalendars;
};

} // namespace tollis::app
