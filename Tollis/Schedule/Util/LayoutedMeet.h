#pragma once

#include <MeetEntity.h>

#include <QList>
#include <QUuid>

namespace tollis::app {

// One timed meeting placed in the day timeline: its column inside its
// overlap cluster (0 is the leftmost) and the cluster's column count, which
// every card of the cluster shares so that they all have the same width.
struct LayoutedMeet
{
    meetings::MeetEntity meet;
    qsizetype column = 0;
    qsizetype columnCount = 1;

    [[nodiscard]] const QUuid &id() const { return meet.metId; }

    friend bool operator==(const LayoutedMeet &, const LayoutedMeet &) = default;
};

} // namespace tollis::app
