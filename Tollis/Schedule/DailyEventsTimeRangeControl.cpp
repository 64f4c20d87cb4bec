/*
 * Wraps the stored visible hours with the state of their steppers. Each arrow's bound is
 * VisibleHoursUtil's range for one hour given the other, a move writes the stepped hour, and both
 * hour signals are forwarded as `changed` for every property.
 */
#include "DailyEventsTimeRangeControl.h"

#include "VisibleHoursUtil.h"

namespace tollis::app {

using namespace VisibleHoursUtil;

DailyEventsTimeRangeControl::DailyEventsTimeRangeControl(QObject *parent)
    : QObject(parent)
{
    connect(&m_hours, &DailyEventsVisibleHours::startHourChanged, this, &DailyEventsTimeRangeControl::changed);
    connect(&m_hours, &DailyEventsVisibleHours::endHourChanged, this, &DailyEventsTimeRangeControl::changed);
}

QString DailyEventsTimeRangeControl::startText() const
{
    return hourText(startHour());
}

QString DailyEventsTimeRangeControl::endText() const
{
    return hourText(endHour());
}

std::optional<int> DailyEventsTimeRangeControl::startStep(int direction) const
{
    // The start's range is taken from the current end hour and the end's from the start, so moving
    // one hour changes which steps the other may take.
    const HourRange range = startRange(endHour());
    // Any direction not above zero steps down.
    return direction > 0 ? stepUp(startHour(), range) : stepDown(startHour(), range);
}

std::optional<int> DailyEventsTimeRangeControl::endStep(int direction) const
{
    const HourRange range = endRange(startHour());
    return direction > 0 ? stepUp(endHour(), range) : stepDown(endHour(), range);
}

bool DailyEventsTimeRangeControl::canRaiseStart() const
{
    // Enabled exactly when a click would write something.
    return startStep(1).has_value();
}

bool DailyEventsTimeRangeControl::canLowerStart() const
{
    return startStep(-1).has_value();
}

bool DailyEventsTimeRangeControl::canRaiseEnd() const
{
    return endStep(1).has_value();
}

bool DailyEventsTimeRangeControl::canLowerEnd() const
{
    return endStep(-1).has_value();
}

void DailyEventsTimeRangeControl::moveStart(int direction)
{
    // With no step in range nothing is written and no signal is sent.
    if (const auto hour = startStep(direction))
        m_hours.setStartHour(*hour);
}

void DailyEventsTimeRangeControl::moveEnd(int direction)
{
    if (const auto hour = endStep(direction))
        m_hours.setEndHour(*hour);
}

} // namespace tollis::app
