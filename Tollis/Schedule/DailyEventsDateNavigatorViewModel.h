#pragma once

#include "MeetAlarmEligibility.h"

#include <AppClock.h>

#include <MeetEntity.h>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimeZone>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The state of the schedule's date navigator (DailyEventsDateNavigatorView
// .qml): the selected day's month, weekday and day number, the Back, Today
// and Next steps within the reachable range, and the switch that arms or
// cancels the alarms of the day's meetings.
//
// The screen owns the selected date: it sets `selectedDate` (and the range
// and the day's meetings) here, and a step only asks for a new date through
// `dateRequested`. The switch's armed state is read on the worker pool when
// the navigator is shown and whenever the day's meetings differ; a toggle
// runs on the pool, keeps the switch disabled meanwhile, and posts
// `alarmScheduleDidChange` once when done. The latest reading started
// wins. Main thread.
class DailyEventsDateNavigatorViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QDateTime minDate READ minDate WRITE setMinDate NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime maxDate READ maxDate WRITE setMaxDate NOTIFY rangeChanged)
    // A QList<MeetEntity>, or a list of MeetEntity values.
    Q_PROPERTY(QVariant dayEvents READ dayEventsVariant WRITE setDayEventsVariant NOTIFY dayEventsChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY selectedDateChanged)
    Q_PROPERTY(QString weekdayTitle READ weekdayTitle NOTIFY selectedDateChanged)
    Q_PROPERTY(QString dayNumber READ dayNumber NOTIFY selectedDateChanged)
    Q_PROPERTY(bool isToday READ isToday NOTIFY selectedDateChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY rangeChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY rangeChanged)
    // Some meeting of the day may get an alarm now.
    Q_PROPERTY(bool showsDayAlarmButton READ showsDayAlarmButton NOTIFY dayAlarmChanged)
    Q_PROPERTY(bool isDayAlarmSet READ isDayAlarmSet NOTIFY dayAlarmChanged)
    Q_PROPERTY(bool isTogglingDayAlarms READ isTogglingDayAlarms NOTIFY dayAlarmChanged)

public:
    explicit DailyEventsDateNavigatorViewModel(QObject *parent = nullptr);

    [[nodiscard]] QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime &date);
    [[nodiscard]] QDateTime minDate() const { return m_minDate; }
    void setMinDate(const QDateTime &date);
    [[nodiscard]] QDateTime maxDate() const { return m_maxDate; }
    void setMaxDate(const QDateTime &date);
    [[nodiscard]] const QList<meetings::MeetEntity> &dayEvents() const { return m_dayEvents; }
    void setDayEvents(const QList<meetings::MeetEntity> &meets);
    [[nodiscard]] QVariant dayEventsVariant() const;
    void setDayEventsVariant(const QVariant &meets);
    // The calendar days are counted in: the user's time zone.
    void setTimeZone(const QTimeZone &zone);

    [[nodiscard]] QString monthTitle() const;
    [[nodiscard]] QString weekdayTitle() const;
    [[nodiscard]] QString dayNumber() const;
    [[nodiscard]] bool isToday() const;
    [[nodiscard]] bool canGoBack() const;
    [[nodiscard]] bool canGoForward() const;

    [[nodiscard]] bool showsDayAlarmButton() const;
    [[nodiscard]] bool isDayAlarmSet() const { return m_isDayAlarmSet; }
    [[nodiscard]] bool isTogglingDayAlarms() const { return m_isToggling; }
    // Whether a reading of the armed state is under way (tests wait on it).
    [[nodiscard]] bool isReadingDayAlarm() const { return m_readsRunning > 0; }
    [[nodiscard]] MeetAlarmEligibility &eligibility() { return m_eligibility; }

    // Ask for the day before or after, at the same time of day; nothing
    // when that day cannot be computed.
    Q_INVOKABLE void goToDay(int offset);
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void goForward();
    // Asks for the current moment.
    Q_INVOKABLE void goToToday();
    // The switch: cancels every meeting's alarm of an armed day, else arms
    // every eligible meeting. Ignored while a toggle runs.
    Q_INVOKABLE void toggleDayAlarms();

    // Reads the day's armed state again (on showing; on a new list).
    void readDayAlarmState();

    void classBegin() override { m_isComplete = false; }
    void componentComplete() override;

Q_SIGNALS:
    void selectedDateChanged();
    void rangeChanged();
    void dayEventsChanged();
    void dayAlarmChanged();
    void dateRequested(const QDateTime &date);

private:
    QCoro::Task<> runReading();
    QCoro::Task<> runToggle();
    void armMidnightTimer();

    QDateTime m_selectedDate;
    QDateTime m_minDate;
    QDateTime m_maxDate;
    QList<meetings::MeetEntity> m_dayEvents;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    bool m_isDayAlarmSet = false;
    bool m_isToggling = false;
    bool m_isComplete = true;
    int m_readsRunning = 0;
    // Bumped by every reading and by a toggle's own reading: an older one
    // that finishes later is dropped.
    quint64 m_generation = 0;
    MeetAlarmEligibility m_eligibility;
    QTimer m_midnightTimer;
    DayChangeWatcher m_dayWatcher;
};

} // namespace tollis::app
