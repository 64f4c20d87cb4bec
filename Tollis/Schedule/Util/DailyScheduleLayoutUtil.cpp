/*
 * Computes the day timeline's overlap layout. Each meeting becomes a span of epoch milliseconds;
 * layoutedMeets orders the spans by start and cuts that order into clusters of chained overlaps,
 * then hands each cluster to assignColumns, which gives columns greedily. columnAssignments runs
 * only the column step, on a list the caller treats as one cluster, in the order given. Both
 * return one LayoutedMeet per input meeting, and every meeting of a cluster shares that cluster's
 * column count.
 */
#include "DailyScheduleLayoutUtil.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace tollis::app::DailyScheduleLayoutUtil {

using meetings::MeetEntity;

namespace {

// Instants as milliseconds since the epoch, the precision of a QDateTime,
// so that the layout compares integers.
struct Span
{
    qint64 start = 0;
    qint64 end = 0;
};

Span spanOf(const MeetEntity &meet)
{
    return {meet.metDate.toMSecsSinceEpoch(), meet.endDate().toMSecsSinceEpoch()};
}

// Columns of one cluster, by position in the cluster.
std::vector<qsizetype> assignColumns(const std::vector<Span> &spans, qsizetype &columnCount)
{
    // Each entry is the end of the meeting last placed in that column. Searching from the front
    // gives the lowest free column. Example: 9–10, 9:30–10:30 and 10–11 take columns 0, 1 and 0
    // (10 ≤ 10 frees column 0), so the count is 2.
    std::vector<qint64> columnEnds;
    std::vector<qsizetype> columns;
    columns.reserve(spans.size());
    for (const Span &span : spans) {
        const auto free = std::find_if(columnEnds.begin(), columnEnds.end(),
                                       [&](qint64 end) { return end <= span.start; });
        if (free != columnEnds.end()) {
            // Replaced, not compared: a negative duration leaves the column
            // ending before its meeting starts.
            *free = span.end;
            columns.push_back(free - columnEnds.begin());
        } else {
            columnEnds.push_back(span.end);
            columns.push_back(qsizetype(columnEnds.size()) - 1);
        }
    }
    // An empty span list still reports one column, so a width divided by the count never divides
    // by zero.
    columnCount = std::max<qsizetype>(1, qsizetype(columnEnds.size()));
    return columns;
}

} // namespace

QList<LayoutedMeet> layoutedMeets(const QList<MeetEntity> &meets)
{
    std::vector<Span> spans;
    spans.reserve(meets.size());
    for (const MeetEntity &meet : meets)
        spans.push_back(spanOf(meet));
    std::vector<qsizetype> order(meets.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort orders indices, not meetings, so spans and meets stay aligned; stability keeps
    // equal starts in the caller's order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return spans[a].start < spans[b].start; });

    QList<LayoutedMeet> result;
    result.reserve(meets.size());
    std::vector<qsizetype> cluster;
    // The first meeting always opens a cluster through cluster.empty(), so this start value is
    // never compared in earnest.
    qint64 clusterEnd = std::numeric_limits<qint64>::min();
    auto flushCluster = [&] {
        if (cluster.empty())
            return;
        std::vector<Span> clusterSpans;
        clusterSpans.reserve(cluster.size());
        for (qsizetype index : cluster)
            clusterSpans.push_back(spans[index]);
        qsizetype columnCount = 1;
        const std::vector<qsizetype> columns = assignColumns(clusterSpans, columnCount);
        for (size_t i = 0; i < cluster.size(); ++i)
            result.append(LayoutedMeet{meets[cluster[i]], columns[i], columnCount});
        cluster.clear();
    };
    for (qsizetype index : order) {
        const Span &span = spans[index];
        // The comparison is strict, so back-to-back meetings such as 9–10 and 10–11 fall in
        // separate clusters, each one column wide.
        if (cluster.empty() || span.start < clusterEnd) {
            cluster.push_back(index);
            // This is a max, because a later start may end sooner: after 9–12, a 10–11 meeting
            // keeps the cluster's end at 12.
            clusterEnd = std::max(clusterEnd, span.end);
        } else {
            flushCluster();
            cluster.push_back(index);
            clusterEnd = span.end;
        }
    }
    // Without this final flush, the last open cluster would never reach the result.
    flushCluster();
    return result;
}

QList<LayoutedMeet> columnAssignments(const QList<MeetEntity> &cluster)
{
    std::vector<Span> spans;
    spans.reserve(cluster.size());
    for (const MeetEntity &meet : cluster)
        spans.push_back(spanOf(meet));
    qsizetype columnCount = 1;
    const std::vector<qsizetype> columns = assignColumns(spans, columnCount);
    QList<LayoutedMeet> placed;
    placed.reserve(cluster.size());
    for (qsizetype i = 0; i < cluster.size(); ++i)
        placed.append(LayoutedMeet{cluster[i], columns[size_t(i)], columnCount});
    return placed;
}

} // namespace tollis::app::DailyScheduleLayoutUtil
