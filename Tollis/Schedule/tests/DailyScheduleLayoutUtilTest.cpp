/*
 * Tests for how a day's meetings are split into side-by-side columns. layoutedMeets sorts the
 * meetings by start, keeping the given order on ties, and groups them into clusters: a meeting
 * joins a cluster when it starts before that cluster's latest end. Within a cluster, each meeting
 * takes the first column whose last meeting has ended by its start, and every card of the cluster
 * gets the cluster's column count. columnAssignments performs only that column step on a list it
 * is handed as one cluster. A seeded random run then checks the same rules over many busy days.
 */
#include "DailyScheduleLayoutUtil.h"

#include "QtPrinting.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <random>

using namespace tollis::app;
using tollis::meetings::MeetEntity;

namespace {

// Wednesday 9 January 2030, in UTC.
QDateTime at(int hour, int minute, int second = 0)
{
    // Every case shares one UTC date, so instants compare the same way as the written times.
    return QDateTime(QDate(2030, 1, 9), QTime(hour, minute, second), QTimeZone::utc());
}

MeetEntity meeting(const char *name, const QDateTime &start, double seconds)
{
    return MeetEntity{.metName = QString::fromLatin1(name), .metDate = start, .metDuration = seconds};
}

// One expected card: its meeting name, its column and its cluster's column count.
struct Placed
{
    const char *name;
    qsizetype column;
    qsizetype columnCount;
};

// One table case: the meetings handed in and the cards expected back.
struct Case
{
    const char *name;
    QList<MeetEntity> given;
    // In the layout's order, which is the drawing order.
    std::vector<Placed> expected;
};


} // namespace

TEST(DailyScheduleLayoutUtilTest, placesEveryEdgeCaseOfTheOverlapRules)
{
    const MeetEntity sameA = meeting("A", at(9, 0), 3600);
    MeetEntity sameB = meeting("B", at(9, 0), 3600);
    // Two meetings share one id, to show that the layout keeps both.
    sameB.metId = sameA.metId;

    // Every end here is start plus duration, and an end equal to another meeting's start does not
    // overlap it. A negative duration gives an end before the start, so such a meeting never
    // reaches past its own start.
    const Case cases[] = {
        {"no meetings", {}, {}},
        {"one meeting", {meeting("A", at(9, 0), 3600)}, {{"A", 0, 1}}},
        {"touching meetings are two clusters",
         {meeting("A", at(9, 0), 3600), meeting("B", at(10, 0), 3600)},
         {{"A", 0, 1}, {"B", 0, 1}}},
        // B starts before 10:00, C before 10:30: one cluster; C reuses
        // column 0, which ended at 10:00.
        {"chain",
         {meeting("A", at(9, 0), 3600), meeting("B", at(9, 30), 3600), meeting("C", at(10, 0), 3600)},
         {{"A", 0, 2}, {"B", 1, 2}, {"C", 0, 2}}},
        {"nesting",
         {meeting("A", at(9, 0), 3 * 3600), meeting("B", at(9, 30), 1800), meeting("C", at(10, 0), 1800)},
         {{"A", 0, 2}, {"B", 1, 2}, {"C", 1, 2}}},
        {"equal starts keep the given order",
         {meeting("A", at(9, 0), 3600), meeting("B", at(9, 0), 1800)},
         {{"A", 0, 2}, {"B", 1, 2}}},
        {"equal starts given the other way",
         {meeting("B", at(9, 0), 1800), meeting("A", at(9, 0), 3600)},
         {{"B", 0, 2}, {"A", 1, 2}}},
        // A does not start before Z's end (9:00), so Z is alone.
        {"zero duration first",
         {meeting("Z", at(9, 0), 0), meeting("A", at(9, 0), 1800)},
         {{"Z", 0, 1}, {"A", 0, 1}}},
        {"zero duration second",
         {meeting("A", at(9, 0), 1800), meeting("Z", at(9, 0), 0)},
         {{"A", 0, 2}, {"Z", 1, 2}}},
        {"two zero durations at one instant",
         {meeting("Y", at(9, 0), 0), meeting("Z", at(9, 0), 0)},
         {{"Y", 0, 1}, {"Z", 0, 1}}},
        {"zero duration inside another",
         {meeting("A", at(9, 0), 3600), meeting("Z", at(9, 30), 0)},
         {{"A", 0, 2}, {"Z", 1, 2}}},
        // N joins A's cluster without moving its end; its column ends at
        // 9:40, before N starts, so C takes that column again.
        {"negative duration inside a cluster",
         {meeting("A", at(9, 0), 3600), meeting("N", at(9, 50), -600), meeting("C", at(9, 55), 600)},
         {{"A", 0, 2}, {"N", 1, 2}, {"C", 1, 2}}},
        {"negative duration opening a cluster stays alone",
         {meeting("N", at(9, 0), -600), meeting("A", at(9, 0), 1800)},
         {{"N", 0, 1}, {"A", 0, 1}}},
        {"sub-minute overlap is an overlap",
         {meeting("A", at(9, 0), 3630), meeting("B", at(10, 0), 1800)},
         {{"A", 0, 2}, {"B", 1, 2}}},
        // Recorded by position, not by id: the two cards stand side by side.
        {"two meetings with one id", {sameA, sameB}, {{"A", 0, 2}, {"B", 1, 2}}},
        {"another day's meeting is laid out by its instant",
         {meeting("Late", at(0, 30).addDays(1), 3600), meeting("A", at(23, 30), 7200)},
         {{"A", 0, 2}, {"Late", 1, 2}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Names, columns and counts are compared position by position, so the order of the output
        // is checked as well.
        const QList<LayoutedMeet> layout = DailyScheduleLayoutUtil::layoutedMeets(c.given);
        ASSERT_EQ(layout.size(), qsizetype(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            SCOPED_TRACE(c.expected[i].name);
            EXPECT_EQ(layout[qsizetype(i)].meet.metName, QString::fromLatin1(c.expected[i].name));
            EXPECT_EQ(layout[qsizetype(i)].column, c.expected[i].column);
            EXPECT_EQ(layout[qsizetype(i)].columnCount, c.expected[i].columnCount);
        }
    }
}

TEST(DailyScheduleLayoutUtilTest, columnsOfOneClusterFollowItsOrder)
{
    // The cluster as the layout hands it over: columns end and are reused
    // by exact instants, to the second.
    const QList<LayoutedMeet> placed = DailyScheduleLayoutUtil::columnAssignments({
        meeting("A", at(9, 0), 1800),
        meeting("B", at(9, 0), 3600),
        meeting("C", at(9, 29, 59), 60),
        meeting("D", at(9, 30), 600),
    });
    const std::vector<std::pair<qsizetype, qsizetype>> expected = {{0, 3}, {1, 3}, {2, 3}, {0, 3}};
    ASSERT_EQ(placed.size(), 4);
    for (qsizetype i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].column, expected[size_t(i)].first) << i;
        EXPECT_EQ(placed[i].columnCount, expected[size_t(i)].second) << i;
    }
    // An empty cluster gives back no cards.
    EXPECT_TRUE(DailyScheduleLayoutUtil::columnAssignments({}).isEmpty());
}

TEST(DailyScheduleLayoutUtilTest, generatedDaysKeepColumnsApartAndInRange)
{
    // Busy days made from a fixed seed, so a failure repeats: starts on
    // five-minute steps, lengths from 5 minutes to 3 hours, some with the
    // same start.
    std::mt19937 generator(20300109);
    std::uniform_int_distribution<int> startStep(0, 12 * 12);
    std::uniform_int_distribution<int> lengthStep(1, 36);
    for (int day = 0; day < 200; ++day) {
        QList<MeetEntity> meets;
        // Days hold 1 to 25 meetings, cycling, so both sparse and crowded days are covered.
        const int count = 1 + day % 25;
        for (int i = 0; i < count; ++i)
            meets.append(meeting("M", at(8, 0).addSecs(startStep(generator) * 300), lengthStep(generator) * 300.0));
        const QList<LayoutedMeet> layout = DailyScheduleLayoutUtil::layoutedMeets(meets);
        ASSERT_EQ(layout.size(), meets.size());
        for (qsizetype i = 0; i < layout.size(); ++i) {
            const LayoutedMeet &a = layout[i];
            ASSERT_GE(a.column, 0);
            ASSERT_LT(a.column, a.columnCount);
            if (i > 0) {
                ASSERT_LE(layout[i - 1].meet.metDate, a.meet.metDate) << "drawn in start order";
            }
            for (qsizetype j = i + 1; j < layout.size(); ++j) {
                const LayoutedMeet &b = layout[j];
                // Overlap uses the same half-open test as the layout: each meeting starts before
                // the other one ends.
                const bool overlap = a.meet.metDate < b.meet.endDate() && b.meet.metDate < a.meet.endDate();
                if (overlap) {
                    ASSERT_NE(a.column, b.column) << "day " << day << ", cards " << i << " and " << j;
                    // Two overlapping cards always sit in one cluster, so their column counts have
                    // to match.
                    ASSERT_EQ(a.columnCount, b.columnCount) << "one cluster, one width";
                }
            }
        }
    }
}
