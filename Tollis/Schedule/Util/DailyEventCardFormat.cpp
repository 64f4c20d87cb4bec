/*
 * Formats card times by converting each instant into the given zone, reading its wall-clock hour
 * and minute, and filling translated templates.
 */
#include "DailyEventCardFormat.h"

#include "DateFormat.h"

namespace tollis::app::DailyEventCardFormat {

namespace {

QString timeText(const QDateTime &instant, const QTimeZone &zone)
{
    return DateFormat::hourMinute(instant.toTimeZone(zone).time());
}

} // namespace

QString compactStartText(const meetings::MeetEntity &meet, const QTimeZone &zone)
{
    return qtTrId("daily-event-card-start-time").arg(timeText(meet.metDate, zone));
}

QString timeRangeText(const meetings::MeetEntity &meet, const QTimeZone &zone)
{
    // The end comes from meet.endDate(), so it follows the meeting's duration.
    return qtTrId("daily-event-card-time-range").arg(timeText(meet.metDate, zone), timeText(meet.endDate(), zone));
}

} // namespace tollis::app::DailyEventCardFormat
