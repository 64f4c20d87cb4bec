#include "DailyEventCardFormat.h"

#include "DateFormat.h"

namespace tollis::app::DailyEventCardFormat {

namespace {

QString timeText(const QDateTime &instant)
{
    return DateFormat::hourMinute(instant.toLocalTime().time());
}

} // namespace

QString compactStartText(const meetings::MeetEntity &meet)
{
    return qtTrId("daily-event-card-start-time").arg(timeText(meet.metDate));
}

QString timeRangeText(const meetings::MeetEntity &meet)
{
    return qtTrId("daily-event-card-time-range").arg(timeText(meet.metDate), timeText(meet.endDate()));
}

} // namespace tollis::app::DailyEventCardFormat
