#pragma once

#include <MeetEntity.h>

#include <QList>
#include <QVariant>

#include <optional>


// How the schedule's views take their meetings from QML: a QVariant that
// holds a QList<MeetEntity> (from the screen's C++ state), or a list whose
// every item holds a MeetEntity (from QML).
namespace tollis::app::MeetListVariant {

// Nothing (and a warning naming what came) when `value` is neither; an
// empty or null value is an empty list.
[[nodiscard]] std::optional<QList<meetings::MeetEntity>> meets(const QVariant &value);

[[nodiscard]] inline QVariant fromMeets(const QList<meetings::MeetEntity> &meets)
{
    return QVariant::fromValue(meets);
}

} // namespace tollis::app::MeetListVariant
