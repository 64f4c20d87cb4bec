/*
 * Maps minutes of the day to heights in the timeline at slotHeight per half hour, with the grid
 * starting at startHour in timeZone. Cards, the current-time line and hour labels turn times into
 * heights. Taps go the other way, from a height to a start snapped to snapMinutes.
 */
#include "DailyScheduleGeometry.h"

#include <algorithm>
#include <cmath>

namespace tollis::app {

using meetings::MeetEntity;

QList<int> DailyScheduleGeometry::hours() const
{
    QList<int> list;
    // endHour is kept between one and maximumHourCount hours after startHour, computed in 64 bits
    // so the sums cannot overflow; start 8 with end 8 gives the single hour 8.
    const int end = int(std::clamp<qint64>(endHour, qint64(startHour) + 1, qint64(startHour) + maximumHourCount));
    list.reserve(end - startHour);
    for (int hour = startHour; hour < end; ++hour)
        list.append(hour);
    return list;
}

double DailyScheduleGeometry::gridHeight() const
{
    return double(hours().size()) * slotHeight * 2;
}

int DailyScheduleGeometry::minutesFromGridStart(const QDateTime &instant) const
{
    const QTime time = instant.toTimeZone(timeZone).time();
    // Times before startHour come out negative (7:30 with start 8 gives -30), and seconds are
    // dropped.
    return (time.hour() - startHour) * 60 + time.minute();
}

double DailyScheduleGeometry::offset(int minutes)
{
    return double(minutes) / 30.0 * slotHeight;
}

double DailyScheduleGeometry::offset(const MeetEntity &meet) const
{
    return offset(minutesFromGridStart(meet.metDate));
}

double DailyScheduleGeometry::cardHeight(const MeetEntity &meet)
{
    // metDuration is in seconds: 2700 s is 45 minutes, one and a half slots.
    return meet.metDuration / 60.0 / 30.0 * slotHeight;
}

QRectF DailyScheduleGeometry::cardFrame(const LayoutedMeet &placed, double laneWidth) const
{
    // A columnCount of zero counts as one, so the division is never by zero.
    const double columnWidth = laneWidth / double(std::max<qsizetype>(1, placed.columnCount));
    const double height = cardHeight(placed.meet) - 2 * cardVerticalInset;
    // A duration that is not a number gives the minimum height too.
    return QRectF(columnWidth * double(placed.column), offset(placed.meet) + cardVerticalInset,
                  std::max(0.0, columnWidth - columnSpacing), height >= minimumCardHeight ? height : minimumCardHeight);
}

std::optional<double> DailyScheduleGeometry::currentTimeOffset(const QDateTime &instant) const
{
    // Unlike hours(), this reads the stored endHour unclamped.
    const int hour = instant.toTimeZone(timeZone).time().hour();
    if (hour < startHour || hour >= endHour)
        return std::nullopt;
    return offset(minutesFromGridStart(instant));
}

double DailyScheduleGeometry::hourLabelTop(int index, double labelHeight, std::optional<double> currentTimeY,
                                           double capsuleHeight)
{
    const double top = index * slotHeight * 2;
    if (!currentTimeY)
        return top;
    const double capsuleTop = *currentTimeY - capsuleHeight / 2;
    const double capsuleBottom = *currentTimeY + capsuleHeight / 2;
    // A pixel of air between the capsule and the label it pushed.
    constexpr double gap = 1;
    // The label stays put unless the capsule, widened by the gap, overlaps it; then it moves to
    // just below the capsule.
    if (capsuleBottom + gap <= top || capsuleTop - gap >= top + labelHeight)
        return top;
    return capsuleBottom + gap;
}

int DailyScheduleGeometry::lastSnappedMinutes() const
{
    return int(hours().size()) * 60 - snapMinutes;
}

int DailyScheduleGeometry::snappedMinutes(double y) const
{
    // A negative or non-finite height counts as the grid's top.
    const double slots = std::max(0.0, std::isfinite(y) ? y / slotHeight : 0.0);
    const double minutes = 30.0 * slots;
    // std::round takes halves away from zero, and the value is never negative.
    const double quarters = std::round(minutes / snapMinutes);
    // A tap below the grid gives the last snap step; 10 hours with 15-minute snaps give 585.
    const double snapped = std::min(quarters * snapMinutes, double(lastSnappedMinutes()));
    return int(snapped);
}

QDateTime DailyScheduleGeometry::startDate(double y, const QDateTime &selectedDate) const
{
    const int snapped = snappedMinutes(y);
    const int hour = startHour + snapped / 60;
    const QTime time(hour, snapped % 60);
    const QDate day = selectedDate.toTimeZone(timeZone).date();
    // An hour past 23, an invalid day, or a start the zone cannot form gives back selectedDate
    // unchanged.
    if (!time.isValid() || !day.isValid())
        return selectedDate;
    const QDateTime start(day, time, timeZone);
    return start.isValid() ? start : selectedDate;
}

} // namespace tollis::app
