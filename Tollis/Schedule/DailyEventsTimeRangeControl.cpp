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

bool DailyEventsTimeRangeControl::canRaiseStart() const
{
    return stepUp(startHour(), startRange(endHour())).has_value();
}

bool DailyEventsTimeRangeControl::canLowerStart() const
{
    return stepDown(startHour(), startRange(endHour())).has_value();
}

bool DailyEventsTimeRangeControl::canRaiseEnd() const
{
    return stepUp(endHour(), endRange(startHour())).has_value();
}

bool DailyEventsTimeRangeControl::canLowerEnd() const
{
    return stepDown(endHour(), endRange(startHour())).has_value();
}

void DailyEventsTimeRangeControl::raiseStart()
{
    if (const auto hour = stepUp(startHour(), startRange(endHour())))
        m_hours.setStartHour(*hour);
}

void DailyEventsTimeRangeControl::lowerStart()
{
    if (const auto hour = stepDown(startHour(), startRange(endHour())))
        m_hours.setStartHour(*hour);
}

void DailyEventsTimeRangeControl::raiseEnd()
{
    if (const auto hour = stepUp(endHour(), endRange(startHour())))
        m_hours.setEndHour(*hour);
}

void DailyEventsTimeRangeControl::lowerEnd()
{
    if (const auto hour = stepDown(endHour(), endRange(startHour())))
        m_hours.setEndHour(*hour);
}

} // namespace tollis::app
