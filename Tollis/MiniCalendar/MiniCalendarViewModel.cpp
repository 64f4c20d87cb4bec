#include "MiniCalendarViewModel.h"

#include "AppClock.h"
#include "DateFormat.h"
#include "MiniCalendarGridUtil.h"
#include "MiniCalendarHolidayUtil.h"

#include <Notifications/NotificationCenter.h>

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

using platform::NotificationCenter;

MiniCalendarViewModel::MiniCalendarViewModel(QObject *parent)
    : QObject(parent)
    , m_displayedMonth(AppClock::now())
    , m_loader(&MiniCalendarHolidayUtil::loadHolidayMarks)
{
    m_days.setLocale(m_calendar.locale);
    rebuildGrid();
    // The month on show stays; only today's mark moves.
    connect(&m_dayWatcher, &DayChangeWatcher::dayChanged, this, &MiniCalendarViewModel::rebuildGrid);
    // Accounts, hidden calendars or the user changed: the marks of the
    // month on show may have too.
    for (const QLatin1String name : {NotificationCenter::userAccountDidChange, NotificationCenter::hiddenCalendarsDidChange,
                                     NotificationCenter::calendarAccountsDidChange}) {
        NotificationCenter::instance()->observe(name, this, [this](const QVariant &) {
            if (m_started)
                reload();
        });
    }
}

MiniCalendarViewModel::~MiniCalendarViewModel() = default;

void MiniCalendarViewModel::setCalendar(const CalendarContext &calendar)
{
    m_calendar = calendar;
    m_days.setLocale(calendar.locale);
    rebuildGrid();
    Q_EMIT displayedMonthChanged();
}

QString MiniCalendarViewModel::monthTitle() const
{
    return DateFormat::monthYear(m_calendar.dateOf(m_displayedMonth), m_calendar.locale);
}

QStringList MiniCalendarViewModel::weekdaySymbols() const
{
    QStringList symbols = MiniCalendarGridUtil::orderedWeekdaySymbols(m_calendar);
    for (QString &symbol : symbols)
        symbol = m_calendar.locale.toUpper(symbol);
    return symbols;
}

int MiniCalendarViewModel::hoveredIndex() const
{
    if (!m_hoveredHolidayDay.isValid())
        return -1;
    const QList<MiniCalendarDayCellEntity> &days = m_days.days();
    for (int row = 0; row < days.size(); ++row) {
        // The bubble shows only while the hovered day has marks.
        if (days.at(row).mcdId == m_hoveredHolidayDay)
            return m_days.marksAt(row).isEmpty() ? -1 : row;
    }
    return -1;
}

QStringList MiniCalendarViewModel::hoveredTitles() const
{
    QStringList titles;
    for (const MiniCalendarHolidayMarkEntity &mark : m_days.marksAt(hoveredIndex()))
        titles << mark.mchTitle;
    return titles;
}

void MiniCalendarViewModel::rebuildGrid()
{
    m_days.setDays(MiniCalendarGridUtil::daysGrid(m_displayedMonth, m_calendar, AppClock::now()));
    Q_EMIT hoverChanged();
}

void MiniCalendarViewModel::start()
{
    m_started = true;
    rebuildGrid();
    reload();
}

void MiniCalendarViewModel::changeMonth(int offset)
{
    const QDateTime moved = m_displayedMonth.toTimeZone(m_calendar.timeZone).addMonths(offset);
    if (!moved.isValid())
        return;
    m_displayedMonth = moved;
    rebuildGrid();
    Q_EMIT displayedMonthChanged();
    if (m_started)
        reload();
}

void MiniCalendarViewModel::selectDay(int index)
{
    const QList<MiniCalendarDayCellEntity> &days = m_days.days();
    if (index < 0 || index >= days.size())
        return;
    Q_EMIT selectDate(days.at(index).mcdId);
}

void MiniCalendarViewModel::hoverEntered(int index)
{
    if (m_days.marksAt(index).isEmpty())
        return;
    m_hoveredHolidayDay = m_days.days().at(index).mcdId;
    Q_EMIT hoverChanged();
}

void MiniCalendarViewModel::hoverLeft(int index)
{
    // Whatever the marks are now: a bubble whose day lost its marks in a
    // reload must not come back with them once the pointer has gone. A
    // late leave of another day never closes this day's bubble.
    if (index < 0 || index >= m_days.days().size() || m_days.days().at(index).mcdId != m_hoveredHolidayDay)
        return;
    m_hoveredHolidayDay = QDateTime();
    Q_EMIT hoverChanged();
}

void MiniCalendarViewModel::reload()
{
    loadHolidayMarks();
}

QCoro::Task<> MiniCalendarViewModel::loadHolidayMarks()
{
    const QList<MiniCalendarDayCellEntity> &days = m_days.days();
    if (days.isEmpty())
        co_return;
    const QDateTime from = days.first().mcdId;
    const QDateTime to = m_calendar.startOfDay(m_calendar.dateOf(days.last().mcdId).addDays(1));
    if (!to.isValid())
        co_return;

    const quint64 generation = ++m_generation;
    ++m_pendingLoads;
    if (m_pendingLoads == 1)
        Q_EMIT isLoadingChanged();
    QPointer<MiniCalendarViewModel> self(this);
    const CalendarContext calendar = m_calendar;
    // Held in a variable: GCC 12 destroys a temporary awaited in place twice.
    QFuture<MiniCalendarHolidayMarks> loading = QtConcurrent::run([loader = m_loader, from, to, calendar] {
        return loader ? loader(from, to, calendar) : MiniCalendarHolidayMarks{};
    });
    const MiniCalendarHolidayMarks marks = co_await loading;
    if (!self)
        co_return;
    if (--m_pendingLoads == 0)
        Q_EMIT isLoadingChanged();
    // A newer load (another month, a later change) decides what shows.
    if (generation != m_generation)
        co_return;
    m_marks = marks;
    m_days.setMarks(marks);
    Q_EMIT hoverChanged();
    Q_EMIT holidayMarksApplied();
}

} // namespace tollis::app
