/*
 * Tests for the day-grid geometry: which hours the grid shows and how tall it is, where a meeting
 * card sits and how big it is, which quarter hour a tap on the grid picks, where the current-time
 * line falls, and how an hour label moves out from under the current-time capsule. The expected
 * numbers all follow one scale of 68 points an hour, so 30 minutes is 34 points. Each case builds
 * a fresh geometry from a start hour, an end hour and a time zone, and calls one method on it.
 */
#include "DailyScheduleGeometry.h"

#include "QtPrinting.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::meetings::MeetEntity;

namespace {

// Every helper works in UTC, so the wall-clock hours in the cases and the instants are the same
// numbers.
const QTimeZone utc = QTimeZone::utc();

// Wednesday 9 January 2030.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2030, 1, 9), QTime(hour, minute, second), utc);
}

DailyScheduleGeometry hours(int start, int end)
{
    // The end hour is exclusive for placement; the cases below show how the geometry treats an end
    // not after the start, or one past the day.
    return DailyScheduleGeometry{.startHour = start, .endHour = end, .timeZone = utc};
}

MeetEntity meeting(const QDateTime &start, double seconds)
{
    return MeetEntity{.metName = QStringLiteral("Sync"), .metDate = start, .metDuration = seconds};
}

} // namespace

TEST(DailyScheduleGeometryTest, hoursAndGridHeight)
{
    const struct
    {
        int start;
        int end;
        QList<int> hours;
        double grid;
    } cases[] = {
        {5, 21, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 1088},
        {8, 8, {8}, 68},
        {8, 3, {8}, 68},
        {22, 23, {22}, 68},
        {0, 1, {0}, 68},
        // Stored by hand: never more than a day's hours.
        {0, 100, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 24 * 68},
    };
    // Height is the number of shown hours times 68, so 5 to 21 gives 16 × 68 = 1088. An end at or
    // before the start still shows the start hour alone, at 68 points.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "/" << c.end);
        EXPECT_EQ(hours(c.start, c.end).hours(), c.hours);
        EXPECT_DOUBLE_EQ(hours(c.start, c.end).gridHeight(), c.grid);
    }
}

TEST(DailyScheduleGeometryTest, cardsArePlacedByHourAndMinuteAndSizedByTheExactDuration)
{
    // The expected frames follow: top = minutes after 5:00 / 30 × 34 + 0.75, and height = seconds
    // / 1800 × 34 − 1.5, but never under 2. For example, 185 s gives 3.49 − 1.5 = 1.99, which
    // rises to 2.
    const DailyScheduleGeometry geometry = hours(5, 21);
    const struct
    {
        const char *name;
        MeetEntity meet;
        double top;
        double height;
    } cases[] = {
        {"at the first hour, 30 minutes", meeting(at(5, 0), 1800), 0.75, 32.5},
        // 250 minutes: 250 / 30 x 34 + 0.75; 45 / 30 x 34 - 1.5.
        {"4 h 10 min in, 45 minutes", meeting(at(9, 10), 2700), 284.08333333333331, 49.5},
        {"seconds of the start are ignored", meeting(at(9, 10, 45), 2700), 284.08333333333331, 49.5},
        {"seconds of the duration are not", meeting(at(9, 10), 2730), 284.08333333333331, 49.5 + 34.0 / 60},
        {"zero duration", meeting(at(6, 0), 0), 68.75, 2},
        {"negative duration", meeting(at(6, 0), -900), 68.75, 2},
        {"just under the minimum", meeting(at(6, 0), 185), 68.75, 2},
        {"before the first hour", meeting(at(4, 30), 3600), -33.25, 66.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A single column over the whole 400-point lane, so only top and height are checked here.
        const QRectF frame = geometry.cardFrame(LayoutedMeet{c.meet, 0, 1}, 400);
        EXPECT_NEAR(frame.top(), c.top, 1e-9);
        EXPECT_NEAR(frame.height(), c.height, 1e-9);
    }
}

TEST(DailyScheduleGeometryTest, columnsShareTheLaneLessTheirSpacing)
{
    const DailyScheduleGeometry geometry = hours(5, 21);
    const MeetEntity meet = meeting(at(9, 0), 3600);
    for (qsizetype column = 0; column < 3; ++column) {
        const QRectF frame = geometry.cardFrame(LayoutedMeet{meet, column, 3}, 400);
        // Column c of n starts at c × lane / n; its width is lane / n less 4 points of spacing.
        EXPECT_NEAR(frame.x(), 400.0 / 3 * double(column), 1e-9) << column;
        EXPECT_NEAR(frame.width(), 400.0 / 3 - 4, 1e-9) << column;
    }
    // 9:00 is 240 minutes after 5:00: 240 / 30 × 34 + 0.75 = 272.75. The width is 400 − 4.
    EXPECT_EQ(geometry.cardFrame(LayoutedMeet{meet, 0, 1}, 400), QRectF(0, 272.75, 396, 66.5));
    // Half of a 6-point lane is 3; less the 4 of spacing would be −1, so the expected width is 0.
    EXPECT_EQ(geometry.cardFrame(LayoutedMeet{meet, 1, 2}, 6).width(), 0) << "never negative";
}

TEST(DailyScheduleGeometryTest, aTapSnapsToTheNearestQuarterHourOfTheSelectedDay)
{
    // A tap at y maps to y / 34 × 30 minutes after the start hour, then to the nearest quarter
    // hour. The result is capped at the grid's last quarter hour and placed on the selected day's
    // date.
    const DailyScheduleGeometry geometry = hours(5, 21);
    // Another day than the test's today.
    const QDateTime selected = QDateTime(QDate(2031, 6, 2), QTime(16, 47), utc);
    const auto on = [](int hour, int minute) { return QDateTime(QDate(2031, 6, 2), QTime(hour, minute), utc); };
    const struct
    {
        double y;
        QDateTime start;
    } cases[] = {
        {0, on(5, 0)},
        {-40, on(5, 0)},
        {8.49, on(5, 0)},      // 7.49 minutes
        {8.5, on(5, 15)},      // exactly 7.5: halves go up
        {25.5, on(5, 30)},     // 22.5
        {72, on(6, 0)},        // 63.53
        // The last 8.5 points would round to 21:00, where the grid has
        // ended: the grid's last quarter hour instead.
        {1088 - 8.5, on(20, 45)},
        {1088, on(20, 45)},
        {5000, on(20, 45)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(geometry.startDate(c.y, selected), c.start);
    }
    // One hour of grid: 22:00 to 22:45.
    EXPECT_EQ(hours(22, 23).startDate(68, selected), on(22, 45));
    // No such hour in a day (stored by hand): the selected moment itself.
    EXPECT_EQ(hours(30, 31).startDate(0, selected), selected);
}

TEST(DailyScheduleGeometryTest, hoursAreTheUsersWallClockHours)
{
    // Berlin leaves winter time on 31 March 2030: 02:00 becomes 03:00.
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    DailyScheduleGeometry geometry{.startHour = 5, .endHour = 21, .timeZone = berlin};
    const QDateTime nine(QDate(2030, 3, 31), QTime(9, 10), berlin);
    // The offset counts wall-clock minutes from 5:00 Berlin time on that date: 9:10 is 250
    // minutes, 250 / 30 × 34.
    EXPECT_NEAR(geometry.offset(meeting(nine, 1800)), 250.0 / 30 * 34, 1e-9);
    // y = 72 is 63.5 minutes, which rounds to 6:00 Berlin time on the same date.
    EXPECT_EQ(geometry.startDate(72, nine), QDateTime(QDate(2030, 3, 31), QTime(6, 0), berlin));
    // A UTC instant shown in Berlin: 08:10 UTC is 10:10 in summer time.
    EXPECT_NEAR(geometry.offset(meeting(QDateTime(QDate(2030, 3, 31), QTime(8, 10), utc), 1800)), 310.0 / 30 * 34,
                1e-9);
}

TEST(DailyScheduleGeometryTest, currentTimeLineOnlyWithinTheStoredHours)
{
    const DailyScheduleGeometry geometry = hours(5, 21);
    // The line shows only from the start hour up to, but not at, the end hour. 20:59 is 959
    // minutes after 5:00.
    EXPECT_EQ(geometry.currentTimeOffset(at(4, 59)), std::nullopt);
    EXPECT_EQ(geometry.currentTimeOffset(at(5, 0)), 0.0);
    EXPECT_NEAR(geometry.currentTimeOffset(at(20, 59)).value_or(-1), 959.0 / 30 * 34, 1e-9);
    EXPECT_EQ(geometry.currentTimeOffset(at(21, 0)), std::nullopt);
    // The grid shows 8:00 to 9:00 but the stored end is 8: no line.
    EXPECT_EQ(hours(8, 8).currentTimeOffset(at(8, 30)), std::nullopt);
}

TEST(DailyScheduleGeometryTest, anHourLabelUnderTheCurrentTimeCapsuleStepsBelowIt)
{
    // Labels 13 high hang below their lines (hour i at 68 i); the capsule is
    // 14 high, centred on the line of the current time.
    const struct
    {
        const char *when;
        int label;
        std::optional<double> currentTimeY;
        double top;
    } cases[] = {
        {"not today", 1, std::nullopt, 68},
        {"on the hour: the label goes below", 1, 68, 68 + 7 + 1},
        {"two minutes before: it still covers the label's top", 1, 68 - 34.0 / 15, 68 - 34.0 / 15 + 7 + 1},
        {"five past the first hour", 0, 34.0 / 6, 34.0 / 6 + 7 + 1},
        {"a quarter past: still over the label", 1, 68 + 17, 68 + 17 + 7 + 1},
        {"twenty past: clear of the label", 1, 68 + 34.0 * 2 / 3, 68},
        {"the hour before's end: clear", 1, 68 - 9, 68},
        {"another hour's label", 3, 68, 3 * 68},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.when);
        // The capsule spans currentTimeY ± 7, and label i spans 68 i to 68 i + 13. When the two
        // overlap, the label's top moves to the capsule's bottom plus 1. At a quarter past, for
        // example, the capsule's 78 to 92 covers the label's 68 to 81, so the top becomes 85 + 8.
        EXPECT_DOUBLE_EQ(DailyScheduleGeometry::hourLabelTop(c.label, 13, c.currentTimeY, 14), c.top);
    }
}
