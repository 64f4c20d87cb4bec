#include "MeetAlarmRules.h"

#include "AlarmPreferenceStores.h"
#include "AppCreatedEventsStore.h"

namespace tollis::app {

MeetAlarmRules MeetAlarmRules::read(const platform::Defaults &defaults)
{
    MeetAlarmRules rules;
    const QStringList created = platform::Defaults::standard().stringList(QLatin1String(AppCreatedEventsStore::key), {});
    rules.m_appCreatedIdentifiers = QSet<QString>(created.cbegin(), created.cend());
    rules.m_appCreatedIdentifiers.remove(QString());
    rules.m_alarmEnabledCalendars = meetings::AlarmEnabledCalendarsStore::load(defaults);
    return rules;
}

bool MeetAlarmRules::isAlarmAllowed(const meetings::MeetEntity &meet) const
{
    if (meet.metSource == meetings::MeetSource::backend)
        return true;
    if (!meet.metOriginalIdentifier.isEmpty() && m_appCreatedIdentifiers.contains(meet.metOriginalIdentifier))
        return true;
    return m_alarmEnabledCalendars.contains(meet.metCalendarIdentifier);
}

bool MeetAlarmRules::isAlarmEligible(const meetings::MeetEntity &meet, const QDateTime &now) const
{
    return isAlarmAllowed(meet) && !meet.metIsAllDay && meet.metDate >= now;
}

} // namespace tollis::app
