#pragma once

#include "LayoutedMeet.h"

#include <QList>

namespace tollis::app {

// The overlap layout of a day. Meetings are sorted by start (a stable sort:
// equal starts keep the caller's order) and grouped into clusters: a
// meeting joins the open cluster when it starts strictly before the
// cluster's latest end, else it opens a new one. Inside a cluster each
// meeting takes the lowest column whose last meeting has ended (end at or
// before its start), or a new column. Exact instants throughout; a zero or
// negative duration is taken as given. The result is in sorted order,
// cluster after cluster, so later cards lie on top of earlier ones.
namespace DailyScheduleLayoutUtil {

[[nodiscard]] QList<LayoutedMeet> layoutedMeets(const QList<meetings::MeetEntity> &meets);

// The columns of one cluster, given in sorted order; one record per meeting,
// in the same order. Columns are recorded per meeting, not per metId, so
// two meetings that share an identifier still get columns of their own.
[[nodiscard]] QList<LayoutedMeet> columnAssignments(const QList<meetings::MeetEntity> &cluster);

} // namespace DailyScheduleLayoutUtil

} // namespace tollis::app
