/*
 * Turns seconds into translated hour and minute parts, with the numbers in the locale's digits,
 * joined by one space.
 */
#include "DurationFormat.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace tollis::app::DurationFormat {

QString hoursMinutes(qint64 seconds)
{
    const QLocale locale;
    const qint64 length = std::max<qint64>(0, seconds);
    const qint64 hours = length / 3600;
    const qint64 minutes = length % 3600 / 60;
    QStringList parts;
    if (hours > 0)
        parts.append(qtTrId("create-event-duration-hours-format").arg(locale.toString(hours)));
    // Minutes show when nonzero or when hours are zero: 5430 seconds gives 1 and 30, while 59
    // seconds gives a zero-minute part.
    if (minutes > 0 || hours == 0)
        parts.append(qtTrId("create-event-duration-minutes-format").arg(locale.toString(minutes)));
    return parts.join(QLatin1Char(' '));
}

} // namespace tollis::app::DurationFormat
