#pragma once

#include <MeetEntity.h>

#include <QDateTime>
#include <QList>

namespace tollis::widget {

// One entry of the widget's timeline: the day to draw and what it holds.
struct ScheduleWidgetEntry
{
    // The display date: now moved by dayOffset calendar days, time of day
    // kept; now itself for a placeholder.
    QDateTime date;
    // The meetings that start on that day, timed and all-day, by start.
    QList<meetings::MeetEntity> meetings;
    // The list is empty because calendar access is denied.
    bool hasAccessError = false;
    // The stored offset the entry was made for, as read (not clamped).
    qint64 dayOffset = 0;
};

} // namespace tollis::widget
