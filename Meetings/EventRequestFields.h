#pragma once

#include "MeetEntity.h"

#include <QDateTime>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace tollis::meetings {

// The seven fields the create and update bodies share, built the same way
// from a meeting. Not a record of the backend's own: each body is a type.
struct EventRequestFields
{
    QString evtTitle;
    QDateTime evtSchedule;
    qint64 evtDurationMinutes = 0;
    bool evtHasAlarm = false;
    QString evtDescription;
    QString evtRepeat;
    QString evtCustomRepeat;

    // Nothing when the duration is not finite or its whole minutes do not
    // fit a 64-bit integer.
    [[nodiscard]] static std::optional<EventRequestFields> from(const MeetEntity &meet);
    void write(nlohmann::json &j) const;

    friend bool operator==(const EventRequestFields &, const EventRequestFields &) = default;
};

} // namespace tollis::meetings
