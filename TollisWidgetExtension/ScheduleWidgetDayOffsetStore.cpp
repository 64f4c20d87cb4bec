/*
 * Keeps the widget's selected day offset in one small file in the shared container. load parses it
 * leniently; save clamps the value and writes it atomically; step chains the two through stepped,
 * which saturates and then clamps. filePath is resolved again on every call, so without a
 * container load gives 0 and save fails.
 */
#include "ScheduleWidgetDayOffsetStore.h"

#include "WidgetLog.h"

#include <Paths/AtomicFile.h>
#include <Paths/Paths.h>

#include <QDir>
#include <QtNumeric>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace tollis::widget {

using platform::AtomicFile;
using platform::Paths;

QString ScheduleWidgetDayOffsetStore::filePath()
{
    const QString container = Paths::appGroupContainer(appGroupIdentifier);
    return container.isEmpty() ? QString() : QDir(container).filePath(fileName);
}

qint64 ScheduleWidgetDayOffsetStore::load()
{
    const QString path = filePath();
    if (path.isEmpty())
        return 0;
    const std::optional<QByteArray> bytes = AtomicFile::read(path);
    if (!bytes)
        return 0;
    // nlohmann/json, because QJsonDocument refuses a number at the top level.
    const nlohmann::json value = nlohmann::json::parse(bytes->constBegin(), bytes->constEnd(), nullptr, false);
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Non-negative numbers arrive as unsigned. One above the qint64 maximum, such as 2^63,
        // reads as 0 instead of wrapping to a negative offset.
        return number <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(number) : 0;
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // Not JSON, a fraction, a text, a number beyond 64 bits (read as a
    // fraction), or anything else: today.
    return 0;
}

bool ScheduleWidgetDayOffsetStore::save(qint64 offset)
{
    const QString path = filePath();
    const QByteArray text = QByteArray::number(clamped(offset));
    if (path.isEmpty() || !AtomicFile::write(path, text)) {
        qCWarning(lcWidget) << "the day offset could not be stored; the widget keeps its day";
        return false;
    }
    return true;
}

qint64 ScheduleWidgetDayOffsetStore::step(qint64 days)
{
    const qint64 next = stepped(load(), days);
    save(next);
    return next;
}

qint64 ScheduleWidgetDayOffsetStore::stepped(qint64 stored, qint64 days)
{
    qint64 moved = 0;
    // On overflow the sign of days picks the end. Example: stored = max and days = 1 overflows, so
    // moved becomes max and clamping gives 10. A negative step saturates at min and clamps to -10.
    if (qAddOverflow(stored, days, &moved))
        moved = days > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return clamped(moved);
}

qint64 ScheduleWidgetDayOffsetStore::clamped(qint64 offset)
{
    return std::clamp(offset, -maxOffset, maxOffset);
}

} // namespace tollis::widget
