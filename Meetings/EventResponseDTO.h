#pragma once

#include "MeetEntity.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace tollis::meetings {

// One event as the backend returns it. Read strictly: all seven keys must be
// present with their JSON kinds, and the minutes must convert to seconds
// without overflow; other keys are ignored.
struct EventResponseDTO
{
    QString evtId;
    QString evtTitle;
    QDateTime evtSchedule;
    qint64 evtDurationMinutes = 0;
    QString evtDescription;
    QString evtRepeat;
    QString evtCustomRepeat;

    // The backend meeting: id stable from evtId, default colour, the
    // application's own calendar. Nothing when the minutes times 60 do not
    // fit a 64-bit integer.
    [[nodiscard]] std::optional<MeetEntity> toMeetEntity() const;
};

void from_json(const nlohmann::json &j, EventResponseDTO &event);

} // namespace tollis::meetings
