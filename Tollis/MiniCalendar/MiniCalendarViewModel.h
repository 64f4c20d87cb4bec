#pragma once

#include "AppClock.h"
#include "CalendarContext.h"
#include "MiniCalendarDaysModel.h"
#include "MiniCalendarHolidayMarkEntity.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

namespace tollis::app {

// The state of the sidebar's month calendar: the month on show, its 42 days
// with their holiday marks, and the day whose holiday bubble is open. Marks
// load off the main thread when the view is shown, at each month step and at
// each change of accounts, hidden calendars or the user; a load overtaken by
// a newer one is dropped, and nothing lands once the model is gone. Today's
// mark moves when the day changes (midnight, a wake from suspend). A click
// on a day is handed to the owner through selectDate.
class MiniCalendarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY displayedMonthChanged)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols CONSTANT)
    Q_PROPERTY(MiniCalendarDaysModel *days READ days CONSTANT)
    Q_PROPERTY(int hoveredIndex READ hoveredIndex NOTIFY hoverChanged)
    Q_PROPERTY(QStringList hoveredTitles READ hoveredTitles NOTIFY hoverChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    using Loader = std::function<MiniCalendarHolidayMarks(const QDateTime &from, const QDateTime &to, const CalendarContext &)>;

    explicit MiniCalendarViewModel(QObject *parent = nullptr);
    ~MiniCalendarViewModel() override;

    // Tests pin the calendar and replace the holiday loader (run on the pool).
    void setCalendar(const CalendarContext &calendar);
    void setLoader(Loader loader) { m_loader = std::move(loader); }

    [[nodiscard]] QDateTime displayedMonth() const { return m_displayedMonth; }
    [[nodiscard]] QString monthTitle() const;
    [[nodiscard]] QStringList weekdaySymbols() const;
    [[nodiscard]] MiniCalendarDaysModel *days() { return &m_days; }
    [[nodiscard]] QDateTime hoveredHolidayDay() const { return m_hoveredHolidayDay; }
    [[nodiscard]] int hoveredIndex() const;
    [[nodiscard]] QStringList hoveredTitles() const;
    [[nodiscard]] bool isLoading() const { return m_pendingLoads > 0; }
    [[nodiscard]] const MiniCalendarHolidayMarks &holidayMarks() const { return m_marks; }

    // The view came on screen: the grid is rebuilt for today and marks load.
    Q_INVOKABLE void start();
    Q_INVOKABLE void changeMonth(int offset);
    // A click on the day at `index` of the grid.
    Q_INVOKABLE void selectDay(int index);
    Q_INVOKABLE void hoverEntered(int index);
    Q_INVOKABLE void hoverLeft(int index);

Q_SIGNALS:
    void selectDate(const QDateTime &day);
    void displayedMonthChanged();
    void hoverChanged();
    void isLoadingChanged();
    // A load's marks were applied (tests wait for it).
    void holidayMarksApplied();

private:
    void rebuildGrid();
    void reload();
    QCoro::Task<> loadHolidayMarks();

    CalendarContext m_calendar = CalendarContext::current();
    QDateTime m_displayedMonth;
    MiniCalendarDaysModel m_days;
    MiniCalendarHolidayMarks m_marks;
    QDateTime m_hoveredHolidayDay;
    DayChangeWatcher m_dayWatcher;
    Loader m_loader;
    quint64 m_generation = 0;
    int m_pendingLoads = 0;
    bool m_started = false;
};

} // namespace tollis::app
