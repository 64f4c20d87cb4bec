#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace tollis::app {

// One holiday on one day: its calendar's colour and its short title.
struct MiniCalendarHolidayMarkEntity
{
    QColor mchColor;
    QString mchTitle;
};

// Marks by the start of their day; a day without holidays has no key, and
// a day's marks keep the calendar store's order.
using MiniCalendarHolidayMarks = QMap<QDateTime, QList<MiniCalendarHolidayMarkEntity>>;

} // namespace tollis::app
