/*
 * Backs the schedule's date navigator. The screen pushes in the selected date, the range, the time
 * zone and the day's meetings; the navigator answers with titles and step checks, and asks for new
 * dates through `dateRequested`. The alarm switch state comes from readings that runReading makes
 * on the worker pool. A generation counter lets only the latest reading or toggle store
 * `m_isDayAlarmSet`. runToggle cancels or arms the alarms on the pool, reads the state again, and
 * posts the alarm-schedule notification. A single-shot midnight timer and the day watcher both
 * re-emit `selectedDateChanged` when the day rolls over, since `isToday` depends on it.
 */
#include "DailyEventsDateNavigatorViewModel.h"

#include "AppClock.h"
#include "DateFormat.h"
#include "DayNavigationUtil.h"
#include "MeetListVariant.h"

#include <MeetAlarmRules.h>
#include <MeetAlarmUtil.h>

#include "Notifications/NotificationCenter.h"

#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace tollis::app {

using meetings::MeetEntity;
using platform::NotificationCenter;

namespace {

// The meetings that may get an alarm at `now`, in list order.
QList<MeetEntity> alarmEligibleEvents(const QList<MeetEntity> &meets, const MeetAlarmRules &rules, const QDateTime &now)
{
    // A filtered copy that keeps list order; the rules and the instant are passed in, so one read
    // of the settings serves the whole list.
    QList<MeetEntity> eligible;
    std::copy_if(meets.cbegin(), meets.cend(), std::back_inserter(eligible),
                 [&](const MeetEntity &meet) { return rules.isAlarmEligible(meet, now); });
    return eligible;
}

// Whether every eligible meeting is armed; false when none is. Settings
// and armed set are read here: worker thread.
bool readIsDayAlarmSet(const QList<MeetEntity> &meets)
{
    // Runs on the pool for every reading: the rules are read afresh each time and the instant is
    // taken in UTC, so a settings change shows at the next reading.
    return MeetAlarmUtil::isDayAlarmSet(alarmEligibleEvents(meets, MeetAlarmRules::read(), AppClock::now().toUTC()));
}

} // namespace

DailyEventsDateNavigatorViewModel::DailyEventsDateNavigatorViewModel(QObject *parent)
    : QObject(parent)
    , m_selectedDate(AppClock::now())
{
    // Eligibility changes move `showsDayAlarmButton`, which notifies through `dayAlarmChanged`.
    connect(&m_eligibility, &MeetAlarmEligibility::changed, this, &DailyEventsDateNavigatorViewModel::dayAlarmChanged);
    // Single-shot: each firing re-arms it for the next midnight, so a zone change can restart it
    // without piling up intervals.
    m_midnightTimer.setSingleShot(true);
    // Today is another day now: at the zone's midnight, or found on a wake
    // from suspend, which the timer alone would notice late.
    const auto dayChanged = [this] {
        // `isToday` and the titles notify on this signal, so a new day re-evaluates them without a
        // new selected date.
        Q_EMIT selectedDateChanged();
        armMidnightTimer();
    };
    connect(&m_midnightTimer, &QTimer::timeout, this, dayChanged);
    connect(&m_dayWatcher, &DayChangeWatcher::dayChanged, this, dayChanged);
    armMidnightTimer();
}

void DailyEventsDateNavigatorViewModel::componentComplete()
{
    // Between classBegin and here the setters only store values, so the first reading sees the
    // bound list once rather than at each step of setting it.
    m_isComplete = true;
    readDayAlarmState();
}

void DailyEventsDateNavigatorViewModel::setSelectedDate(const QDateTime &date)
{
    // An equal date emits nothing, so a binding that writes back the same value does not loop.
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
    // Back and Next are counted from the selected day, so the step checks change with it.
    Q_EMIT rangeChanged();
}

void DailyEventsDateNavigatorViewModel::setMinDate(const QDateTime &date)
{
    if (date == m_minDate)
        return;
    m_minDate = date;
    Q_EMIT rangeChanged();
}

void DailyEventsDateNavigatorViewModel::setMaxDate(const QDateTime &date)
{
    if (date == m_maxDate)
        return;
    m_maxDate = date;
    Q_EMIT rangeChanged();
}

void DailyEventsDateNavigatorViewModel::setDayEvents(const QList<MeetEntity> &meets)
{
    // Every field counts: a meeting changed in any way is a new list.
    if (meets == m_dayEvents)
        return;
    m_dayEvents = meets;
    // Eligibility is watched over the stored copy, once it has replaced the old list.
    m_eligibility.watch(m_dayEvents);
    Q_EMIT dayEventsChanged();
    // Sent at once because `showsDayAlarmButton` reads the list directly; `isDayAlarmSet` follows
    // when the reading returns.
    Q_EMIT dayAlarmChanged();
    // Before componentComplete no reading starts; componentComplete reads the list then.
    if (m_isComplete)
        readDayAlarmState();
}

QVariant DailyEventsDateNavigatorViewModel::dayEventsVariant() const
{
    return MeetListVariant::fromMeets(m_dayEvents);
}

void DailyEventsDateNavigatorViewModel::setDayEventsVariant(const QVariant &meets)
{
    // A variant that is neither form of list leaves the meetings as they were.
    if (const auto list = MeetListVariant::meets(meets))
        setDayEvents(*list);
}

void DailyEventsDateNavigatorViewModel::setTimeZone(const QTimeZone &zone)
{
    if (zone == m_zone)
        return;
    m_zone = zone;
    // The next midnight depends on the zone, so the timer restarts for it.
    armMidnightTimer();
    Q_EMIT selectedDateChanged();
    // Titles, isToday and both step checks all count days in the zone.
    Q_EMIT rangeChanged();
}

QString DailyEventsDateNavigatorViewModel::monthTitle() const
{
    // The date is taken in the zone: 23:30 UTC shows as the next day's 01:30 in a zone two hours
    // ahead.
    return DateFormat::monthName(m_selectedDate.toTimeZone(m_zone).date().month());
}

QString DailyEventsDateNavigatorViewModel::weekdayTitle() const
{
    return DateFormat::weekdayName(m_selectedDate.toTimeZone(m_zone).date());
}

QString DailyEventsDateNavigatorViewModel::dayNumber() const
{
    return DateFormat::dayNumber(m_selectedDate.toTimeZone(m_zone).date());
}

bool DailyEventsDateNavigatorViewModel::isToday() const
{
    // An unset date is never today; both instants are compared as dates in the zone, not as times.
    return m_selectedDate.isValid()
        && m_selectedDate.toTimeZone(m_zone).date() == AppClock::now().toTimeZone(m_zone).date();
}

bool DailyEventsDateNavigatorViewModel::canGoBack() const
{
    return DayNavigationUtil::canGoBack(m_selectedDate, m_minDate, m_zone);
}

bool DailyEventsDateNavigatorViewModel::canGoForward() const
{
    return DayNavigationUtil::canGoForward(m_selectedDate, m_maxDate, m_zone);
}

bool DailyEventsDateNavigatorViewModel::showsDayAlarmButton() const
{
    // One UTC instant serves every meeting; the button shows when at least one may get an alarm
    // now, and hides for an empty list.
    const QDateTime now = AppClock::now().toUTC();
    return std::any_of(m_dayEvents.cbegin(), m_dayEvents.cend(),
                       [&](const MeetEntity &meet) { return m_eligibility.isEligible(meet, now); });
}

void DailyEventsDateNavigatorViewModel::goToDay(int offset)
{
    // Only the request is sent; the selected date changes when the screen sets it back.
    if (const auto moved = DayNavigationUtil::addingDays(m_selectedDate, offset, m_zone))
        Q_EMIT dateRequested(*moved);
}

void DailyEventsDateNavigatorViewModel::goBack()
{
    // Outside the range nothing is requested, whatever the view's arrow state.
    if (canGoBack())
        goToDay(-1);
}

void DailyEventsDateNavigatorViewModel::goForward()
{
    if (canGoForward())
        goToDay(1);
}

void DailyEventsDateNavigatorViewModel::goToToday()
{
    // Not checked against the range, unlike Back and Next.
    Q_EMIT dateRequested(AppClock::now());
}

void DailyEventsDateNavigatorViewModel::readDayAlarmState()
{
    runReading();
}

QCoro::Task<> DailyEventsDateNavigatorViewModel::runReading()
{
    // Each reading takes a new generation; a later reading or toggle makes this one stale.
    const quint64 generation = ++m_generation;
    // A copy, so the pool works on its own list while the main thread may replace `m_dayEvents`.
    const QList<MeetEntity> meets = m_dayEvents;
    QPointer<DailyEventsDateNavigatorViewModel> self(this);
    // Counted before the pool starts, so `isReadingDayAlarm` is already true when the caller
    // regains control.
    ++m_readsRunning;
    // A named future: GCC's coroutines mishandle a temporary awaited with a value.
    QFuture<bool> reading = QtConcurrent::run([meets] { return readIsDayAlarmSet(meets); });
    const bool armed = co_await reading;
    // When the object is destroyed meanwhile, nothing of it is touched, the count included.
    if (!self)
        co_return;
    --m_readsRunning;
    // Stale results are dropped, and an unchanged state emits nothing.
    if (generation != m_generation || armed == m_isDayAlarmSet)
        co_return;
    m_isDayAlarmSet = armed;
    Q_EMIT dayAlarmChanged();
}

void DailyEventsDateNavigatorViewModel::toggleDayAlarms()
{
    // A second tap while a toggle runs is dropped.
    if (m_isToggling)
        return;
    runToggle();
}

QCoro::Task<> DailyEventsDateNavigatorViewModel::runToggle()
{
    QPointer<DailyEventsDateNavigatorViewModel> self(this);
    m_isToggling = true;
    // Lets the view show the switch as busy before the pool work starts.
    Q_EMIT dayAlarmChanged();
    bool armed = false;
    // The direction is chosen from the last known state: an armed day is cancelled, any other day
    // is armed.
    if (m_isDayAlarmSet) {
        // Every meeting handed in, started or not, allowed or not.
        const QList<MeetEntity> meets = m_dayEvents;
        // Makes any reading still running stale, so it cannot flip the switch back after the
        // cancel.
        ++m_generation;
        QFuture<void> cancelling = QtConcurrent::run([meets] { MeetAlarmUtil::cancelDayAlarms(meets); });
        co_await cancelling;
    } else {
        const QList<MeetEntity> meets = m_dayEvents;
        QFuture<void> arming = QtConcurrent::run([meets] {
            MeetAlarmUtil::setDayAlarms(alarmEligibleEvents(meets, MeetAlarmRules::read(), AppClock::now().toUTC()));
        });
        co_await arming;
        // When the navigator is gone no reading is made; `armed` stays false but is never stored.
        if (self) {
            // Read for the list as it is now, which may have changed meanwhile.
            const quint64 generation = ++m_generation;
            const QList<MeetEntity> current = m_dayEvents;
            QFuture<bool> reading = QtConcurrent::run([current] { return readIsDayAlarmSet(current); });
            armed = co_await reading;
            // A reading started after this one owns the state, so the value it stored is kept.
            if (self && generation != m_generation)
                armed = m_isDayAlarmSet;
        }
    }
    // The cards read their own state again; posted also when this navigator
    // has gone, since the alarms have changed all the same.
    NotificationCenter::instance()->post(NotificationCenter::alarmScheduleDidChange);
    if (!self)
        co_return;
    // Stored even when equal; the emit below also ends the busy state.
    m_isDayAlarmSet = armed;
    m_isToggling = false;
    Q_EMIT dayAlarmChanged();
}

void DailyEventsDateNavigatorViewModel::armMidnightTimer()
{
    // Midnight is the start of the next date in the zone, which covers days that do not begin at
    // 00:00.
    const QDateTime now = AppClock::now().toTimeZone(m_zone);
    const QDateTime midnight = now.date().addDays(1).startOfDay(m_zone);
    // Bounded to 1 ms up to one day, so a zero or past interval still fires and the int cast stays
    // in range; at 23:59:30 the timer waits 30000 ms.
    m_midnightTimer.start(int(std::clamp<qint64>(now.msecsTo(midnight), 1, 24LL * 3600 * 1000)));
}

} // namespace tollis::app
