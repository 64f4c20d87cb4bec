#include "DailyEventsVisibleHours.h"

#include "VisibleHoursUtil.h"

#include "Defaults/Defaults.h"
#include "Defaults/DefaultsNotifier.h"

#include <algorithm>

namespace tollis::app {

namespace {

// A stored hour as an int; a value far beyond any day's hours (set by hand)
// is held at a bound that still means "outside the day".
int storedHour(const char *key, int fallback)
{
    const qint64 stored = platform::Defaults::standard().integer(QLatin1String(key), fallback);
    return int(std::clamp<qint64>(stored, -1000, 1000));
}

} // namespace

DailyEventsVisibleHours::DailyEventsVisibleHours(QObject *parent)
    : QObject(parent)
    , m_startHour(storedHour(startHourKey, VisibleHoursUtil::defaultStartHour))
    , m_endHour(storedHour(endHourKey, VisibleHoursUtil::defaultEndHour))
{
    connect(platform::DefaultsNotifier::instance(), &platform::DefaultsNotifier::keyChanged, this,
            &DailyEventsVisibleHours::read);
}

void DailyEventsVisibleHours::read(const QString &key)
{
    if (key == QLatin1String(startHourKey))
        readInto(startHourKey, VisibleHoursUtil::defaultStartHour, m_startHour, &DailyEventsVisibleHours::startHourChanged);
    else if (key == QLatin1String(endHourKey))
        readInto(endHourKey, VisibleHoursUtil::defaultEndHour, m_endHour, &DailyEventsVisibleHours::endHourChanged);
}

void DailyEventsVisibleHours::readInto(const char *key, int fallback, int &hour, void (DailyEventsVisibleHours::*changed)())
{
    const int stored = storedHour(key, fallback);
    if (stored == hour)
        return;
    hour = stored;
    Q_EMIT(this->*changed)();
}

void DailyEventsVisibleHours::setStartHour(int hour)
{
    // What the control shows is what was stored: a failed write changes nothing.
    platform::Defaults::standard().setInteger(QLatin1String(startHourKey), hour);
    read(QLatin1String(startHourKey));
}

void DailyEventsVisibleHours::setEndHour(int hour)
{
    platform::Defaults::standard().setInteger(QLatin1String(endHourKey), hour);
    read(QLatin1String(endHourKey));
}

} // namespace tollis::app
