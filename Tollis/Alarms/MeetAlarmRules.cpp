/*
 * A snapshot of the two settings sets the alarm rules need. read fills both sets once, and the two
 * checks then consult only the in-memory sets. A default-constructed value holds empty sets.
 */
#include "MeetAlarmRules.h"

#include "AlarmPreferenceStores.h"
#include "AppCreatedEventsStore.h"

namespace tollis::app {

MeetAlarmRules MeetAlarmRules::read(const platform::Defaults &defaults)
{
    MeetAlarmRules rules;
    rules.m_appCreatedIdentifiers = AppCreatedEventsStore::identifiers();
    rules.m_alarmEnabledCalendars = meetings::AlarmEnabledCalendarsStore::load(defaults);
    return rules;
}

bool MeetAlarmRules::isAlarmAllowed(const meetings::MeetEntity &meet) const
{
    // Backend meetings pass before either set is looked at.
    if (meet.metSource == meetings::MeetSource::backend)
        return true;
    // A meeting without an original identifier is never counted as created in the application.
    if (!meet.metOriginalIdentifier.isEmpty() && m_appCreatedIdentifiers.contains(meet.metOriginalIdentifier))
        return true;
    return m_alarmEnabledCalendars.contains(meet.metCalendarIdentifier);
}

bool MeetAlarmRules::isAlarmEligible(const meetings::MeetEntity &meet, const QDateTime &now) const
{
    // A start exactly at `now` still counts. An all-day meeting is refused even when it is
    // allowed.
    return isAlarmAllowed(meet) && !meet.metIsAllDay && meet.metDate >= now;
}

} // namespace tollis::app
