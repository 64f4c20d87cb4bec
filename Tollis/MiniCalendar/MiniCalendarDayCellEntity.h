#pragma once

#include <QDateTime>

namespace tollis::app {

// One day of the mini calendar's six-week grid, identified by the start of
// its day in the grid's calendar.
struct MiniCalendarDayCellEntity
{
    QDateTime mcdId;
    qint64 mcdDayNumber = 0;
    bool mcdIsCurrentMonth = false;
    bool mcdIsToday = false;
};

} // namespace tollis::app
