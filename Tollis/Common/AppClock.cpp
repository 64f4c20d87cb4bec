/*
 * Keeps one process-wide, mutex-guarded source for the application's current time, which Override
 * guards swap in and give back on destruction, and derives from it the time left until local
 * midnight. DayChangeWatcher compares the local date with that clock on a single-shot timer,
 * re-armed after each check for the shorter of the time to midnight and its check interval. It
 * also checks when the system bus reports that the machine woke.
 */
#include "AppClock.h"

#include <QDBusConnection>

#include <algorithm>
#include <mutex>

namespace tollis::app {

namespace {

std::mutex sourceMutex;
AppClock::Source currentSource;

AppClock::Source exchangeSource(AppClock::Source source)
{
    std::lock_guard lock(sourceMutex);
    std::swap(currentSource, source);
    // The source that was replaced is returned, so a guard can store it and put it back when it
    // ends.
    return source;
}

} // namespace

QDateTime AppClock::now()
{
    Source source;
    {
        std::lock_guard lock(sourceMutex);
        // The source is copied under the lock and called outside it, so a slow source does not
        // block other readers or guards.
        source = currentSource;
    }
    // An empty source means no override, so the wall clock answers.
    return source ? source() : QDateTime::currentDateTime();
}

AppClock::Override::Override(Source source)
    : m_previous(exchangeSource(std::move(source)))
{
}

struct AppClock::Override::Fixed
{
    std::mutex mutex;
    QDateTime moment;
};

AppClock::Override::Override(const QDateTime &fixed)
    : m_fixed(std::make_shared<Fixed>())
{
    m_fixed->moment = fixed;
    // The source keeps the moment alive, so a worker thread still reading it
    // after the guard ended reads a valid (old) moment.
    m_previous = exchangeSource([held = m_fixed] {
        std::lock_guard lock(held->mutex);
        return held->moment;
    });
}

AppClock::Override::~Override()
{
    exchangeSource(std::move(m_previous));
}

void AppClock::Override::set(const QDateTime &moment)
{
    if (!m_fixed)
        return;
    std::lock_guard lock(m_fixed->mutex);
    m_fixed->moment = moment;
}

qint64 AppClock::msecsUntilNextMidnight()
{
    const QDateTime current = now().toLocalTime();
    const QDateTime midnight = current.date().addDays(1).startOfDay();
    // At least 1 ms, so a timer started exactly at midnight still waits; for example, 23:59:59.500
    // gives 500.
    return std::max<qint64>(1, current.msecsTo(midnight));
}

DayChangeWatcher::DayChangeWatcher(QObject *parent, int checkIntervalMs)
    : QObject(parent)
    , m_today(AppClock::now().toLocalTime().date())
    , m_checkIntervalMs(std::max(1, checkIntervalMs))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DayChangeWatcher::check);
    // Where there is no system bus (or no logind) the check interval serves.
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    arm();
}

void DayChangeWatcher::check()
{
    const QDate today = AppClock::now().toLocalTime().date();
    const bool changed = today != m_today;
    // The date is stored and the timer re-armed before emitting, so a slot that reads today() sees
    // the new day.
    m_today = today;
    arm();
    if (changed)
        Q_EMIT dayChanged();
}

void DayChangeWatcher::onPrepareForSleep(bool goingToSleep)
{
    // Only waking counts; going to sleep needs no check.
    if (!goingToSleep)
        check();
}

void DayChangeWatcher::arm()
{
    // For example, at 23:59:30 with the default 60 000 ms interval the timer fires in 30 000 ms,
    // at midnight. The interval fits in an int, so the smaller value does too.
    m_timer.start(int(std::min<qint64>(AppClock::msecsUntilNextMidnight(), m_checkIntervalMs)));
}

} // namespace tollis::app
