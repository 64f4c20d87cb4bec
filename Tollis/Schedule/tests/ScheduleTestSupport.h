#pragma once

#include <MeetEntity.h>

#include <QDateTime>
#include <QTimeZone>

namespace tollis::test {

// The schedule tests' day: Wednesday 9 January 2030, in UTC (the tests run
// with TZ=UTC, so UTC is also the user's zone).
inline QDateTime onDay(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2030, 1, 9), QTime(hour, minute, second), QTimeZone::utc());
}

// A backend meeting: always allowed an alarm.
inline meetings::MeetEntity backendMeet(const char *name, const QDateTime &start, double seconds = 1800,
                                        const char *color = "#34C759")
{
    return meetings::MeetEntity{
        .metName = QString::fromUtf8(name),
        .metDate = start,
        .metDuration = seconds,
        .metColor = meetings::MeetColor{QString::fromLatin1(color)},
        .metCalendarName = QStringLiteral("Tollis"),
        .metSource = meetings::MeetSource::backend,
    };
}

// A calendar-folder meeting of `calendar`: allowed an alarm only when that
// calendar is enabled for alarms or the event was created here.
inline meetings::MeetEntity calendarMeet(const char *name, const QDateTime &start, const char *calendar,
                                         double seconds = 1800)
{
    meetings::MeetEntity meet = backendMeet(name, start, seconds, "#007AFF");
    meet.metSource = meetings::MeetSource::eventKit;
    meet.metCalendarIdentifier = QString::fromLatin1(calendar);
    meet.metCalendarName = QString::fromLatin1(calendar);
    meet.metOriginalIdentifier = QString::fromLatin1(calendar) + QStringLiteral("/") + meet.metId.toString(QUuid::WithoutBraces) + QStringLiteral(".ics");
    return meet;
}

} // namespace tollis::test
