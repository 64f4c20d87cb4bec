#include "AppClock.h"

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
    return source;
}

} // namespace

QDateTime AppClock::now()
{
    Source source;
    {
        std::lock_guard lock(sourceMutex);
        source = currentSource;
    }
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
    return std::max<qint64>(1, current.msecsTo(midnight));
}

} // namespace tollis::app
