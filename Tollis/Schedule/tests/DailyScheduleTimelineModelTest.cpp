/*
 * Tests for the list model that feeds the day view: one row per meeting card, in drawing order,
 * with roles for position, size, texts and the alarm icon. Setting meetings, hours or the selected
 * date only schedules a rebuild, and the rebuilt signal marks the deferred rebuild; rebuildNow
 * runs one at once. A rebuild is expected to change rows in place, through removes, inserts, moves
 * and dataChanged, rather than through a reset. A lane-width change or a clock change updates only
 * the roles it touches. AppClock::Override fixes the time that the model reads, and
 * QAbstractItemModelTester checks every signal the model emits.
 */
#include "DailyScheduleTimelineModel.h"

#include "../../Events/tests/EventsTestSupport.h"
#include "AppClock.h"
#include "MeetListVariant.h"
#include "QtPrinting.h"
#include "ScheduleTestSupport.h"
#include "TestEnvironment.h"

#include "AlarmPreferenceStores.h"

#include <MeetAlarmUtil.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::meetings::AlarmEnabledCalendarsStore;
using tollis::meetings::MeetEntity;
using tollis::test::backendMeet;
using tollis::test::calendarMeet;
using tollis::test::onDay;
using tollis::test::waitUntil;

namespace {

// Fixture: the members are built in declaration order, so the locale and the clock override are in
// place before the model exists, and the tester watches the model from its first signal.
class DailyScheduleTimelineModelTest : public testing::Test
{
protected:
    DailyScheduleTimelineModelTest()
    {
        model.setSelectedDate(onDay(12, 0));
        model.setLaneWidth(400);
        // Starts each test from a finished rebuild, so signal spies set up later count only what
        // the test itself causes.
        model.rebuildNow();
    }

    // The rows' meeting names, in drawing order.
    QStringList titles() const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names.append(model.data(model.index(row), DailyScheduleTimelineModel::TitleRole).toString());
        return names;
    }

    QVariant role(int row, DailyScheduleTimelineModel::Role role) const { return model.data(model.index(row), role); }

    tollis::test::LocaleAndTables locale{QStringLiteral("en_US")};
    // The fixture's "now" is 8:00 on the test day, and tests move it with clock.set.
    AppClock::Override clock{onDay(8, 0)};
    DailyScheduleTimelineModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(DailyScheduleTimelineModelTest, changesMadeTogetherCostOneRebuild)
{
    QSignalSpy rebuilt(&model, &DailyScheduleTimelineModel::rebuilt);
    model.setMeets({backendMeet("Standup", onDay(9, 0), 900), backendMeet("Review", onDay(10, 0), 3600)});
    model.setStartHour(8);
    model.setEndHour(18);
    model.setSelectedDate(onDay(7, 30));
    // The four setters are queued together, and no rows exist yet.
    EXPECT_EQ(rebuilt.count(), 0) << "nothing rebuilt while the changes come in";
    EXPECT_EQ(model.rowCount(), 0);
    // Only after the event loop runs is the single deferred rebuild expected.
    ASSERT_TRUE(waitUntil([&] { return rebuilt.count() == 1; }));
    EXPECT_EQ(titles(), (QStringList{"Standup", "Review"}));

    // Reading every role of every row rebuilds nothing.
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int r : model.roleNames().keys())
            (void)model.data(model.index(row), r);
    }
    // Lets any queued work run, to show that reading roles scheduled no rebuild.
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    EXPECT_EQ(rebuilt.count(), 1);

    // Hours 8 to 18 give ten labels and a grid of 10 × 68 = 680.
    EXPECT_EQ(model.hourLabels(), (QStringList{"8 AM", "9 AM", "10 AM", "11 AM", "12 PM", "1 PM", "2 PM", "3 PM", "4 PM",
                                               "5 PM"}));
    EXPECT_DOUBLE_EQ(model.gridHeight(), 680);
    // 9:00 is 60 minutes after 8:00; 15 minutes is a compact card.
    EXPECT_DOUBLE_EQ(role(0, DailyScheduleTimelineModel::CardYRole).toDouble(), 68.75);
    // 900 / 1800 × 34 − 1.5 = 15.5.
    EXPECT_DOUBLE_EQ(role(0, DailyScheduleTimelineModel::CardHeightRole).toDouble(), 15.5);
    EXPECT_EQ(role(0, DailyScheduleTimelineModel::CompactStartTextRole).toString(), QStringLiteral("- 9:00 AM"));
    EXPECT_EQ(role(1, DailyScheduleTimelineModel::TimeRangeTextRole).toString(), QStringLiteral("10:00 AM – 11:00 AM"));
    EXPECT_TRUE(role(0, DailyScheduleTimelineModel::IsFifteenMinutesRole).toBool());
}

TEST_F(DailyScheduleTimelineModelTest, aReloadKeepsEveryRowWhoseMeetingStays)
{
    const MeetEntity standup = backendMeet("Standup", onDay(9, 0), 900);
    const MeetEntity review = backendMeet("Review", onDay(10, 0), 3600);
    const MeetEntity lunch = backendMeet("Lunch", onDay(12, 0), 3600);
    MeetEntity twin = backendMeet("Review (second copy)", onDay(10, 0), 3600);
    twin.metId = review.metId;
    model.setMeets({standup, review, twin, lunch});
    model.rebuildNow();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(role(1, DailyScheduleTimelineModel::ColumnRole).toInt(), 0);
    // Review and its copy share an id and a start, yet get columns 0 and 1, because rows are laid
    // out by position.
    EXPECT_EQ(role(2, DailyScheduleTimelineModel::ColumnRole).toInt(), 1) << "one id, two cards side by side";
    const QPersistentModelIndex reviewRow = model.index(1);
    const QPersistentModelIndex twinRow = model.index(2);
    const QPersistentModelIndex lunchRow = model.index(3);

    // The same day reloaded: the stand-up is gone, the review renamed, the
    // lunch moved before it, a new meeting added.
    MeetEntity renamed = review;
    renamed.metName = QStringLiteral("Design review");
    MeetEntity earlyLunch = lunch;
    earlyLunch.metDate = onDay(8, 30);
    const MeetEntity retro = backendMeet("Retro", onDay(16, 0), 3600);
    // These spies count how the reload reaches the rows; a reset would drop the persistent indexes
    // taken above.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setMeets({renamed, twin, earlyLunch, retro});
    model.rebuildNow();

    EXPECT_EQ(titles(), (QStringList{"Lunch", "Design review", "Review (second copy)", "Retro"}));
    EXPECT_EQ(removed.count(), 1) << "the stand-up";
    EXPECT_EQ(inserted.count(), 1) << "the retro";
    EXPECT_EQ(moved.count(), 1) << "the lunch";
    EXPECT_EQ(reset.count(), 0);
    // The persistent indexes follow their meetings: the renamed review and its copy keep rows 1
    // and 2, and the lunch moves to row 0.
    EXPECT_EQ(reviewRow.row(), 1);
    EXPECT_EQ(twinRow.row(), 2);
    EXPECT_EQ(lunchRow.row(), 0);
    EXPECT_GE(changed.count(), 2) << "renamed and moved rows tell";

    // Nothing different: nothing happens.
    changed.clear();
    model.setMeets({renamed, twin, earlyLunch, retro});
    model.rebuildNow();
    // Identical input gives no dataChanged, so the rebuild compares values before it notifies.
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DailyScheduleTimelineModelTest, theLaneWidthMovesCardsWithoutARebuild)
{
    model.setMeets({backendMeet("A", onDay(9, 0), 3600), backendMeet("B", onDay(9, 0), 3600),
                    backendMeet("C", onDay(9, 30), 3600), backendMeet("Alone", onDay(14, 0), 3600)});
    model.rebuildNow();
    QSignalSpy rebuilt(&model, &DailyScheduleTimelineModel::rebuilt);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setLaneWidth(400);
    // Setting the width it already has sends nothing.
    EXPECT_EQ(changed.count(), 0) << "same width";
    model.setLaneWidth(600);
    // A, B and C form one three-column cluster. At 600 each column is 200 wide, so C in column 2
    // starts at 400 and is 196 wide; Alone spans 600 − 4. Only the x and width roles are named.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(),
              (QList<int>{DailyScheduleTimelineModel::CardXRole, DailyScheduleTimelineModel::CardWidthRole}));
    EXPECT_DOUBLE_EQ(model.cardFrame(2).x(), 400);
    EXPECT_DOUBLE_EQ(model.cardFrame(2).width(), 196);
    EXPECT_DOUBLE_EQ(model.cardFrame(3).width(), 596);
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    // A width change recomputes frames without a rebuild.
    EXPECT_EQ(rebuilt.count(), 0);
}

TEST_F(DailyScheduleTimelineModelTest, currentTimeLineFollowsTheClockOnlyOnToday)
{
    // These hours make the line's range 5:00 up to, but not at, 21:00.
    model.setStartHour(5);
    model.setEndHour(21);
    model.rebuildNow();
    const struct
    {
        QDateTime now;
        bool shows;
        double y;
        const char *text;
    } cases[] = {
        {onDay(4, 59), false, 0, ""},
        {onDay(5, 0), true, 0, "5:00"},
        {onDay(20, 59, 59), true, 959.0 / 30 * 34, "8:59"},
        {onDay(21, 0), false, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString());
        clock.set(c.now);
        // The model re-reads the clock only when asked, so each case calls this after moving the
        // clock.
        model.updateCurrentTime();
        EXPECT_TRUE(model.isToday());
        EXPECT_TRUE(model.isMinuteTimerActive());
        EXPECT_EQ(model.showsCurrentTime(), c.shows);
        EXPECT_NEAR(model.currentTimeY(), c.y, 1e-9);
        EXPECT_EQ(model.currentTimeText(), QString::fromLatin1(c.text));
    }

    // Another day: no line, no minute timer.
    clock.set(onDay(10, 0));
    // A selected day that is not the clock's day switches off both the line and the minute timer.
    model.setSelectedDate(onDay(10, 0).addDays(1));
    model.rebuildNow();
    EXPECT_FALSE(model.isToday());
    EXPECT_FALSE(model.showsCurrentTime());
    EXPECT_FALSE(model.isMinuteTimerActive());
    // Midnight comes: the day shown is today now, and the line shows.
    clock.set(onDay(10, 0).addDays(1));
    // Re-reading the clock after midnight is what makes the shown day today again, with no new
    // selection.
    model.updateCurrentTime();
    EXPECT_TRUE(model.isToday());
    EXPECT_TRUE(model.showsCurrentTime());
    EXPECT_TRUE(model.isMinuteTimerActive());
}

TEST_F(DailyScheduleTimelineModelTest, alarmIconsFollowTheRulesTheSettingsAndTheClock)
{
    const MeetEntity backend = backendMeet("Backend", onDay(9, 0));
    const MeetEntity work = calendarMeet("Work calendar", onDay(10, 0), "work");
    MeetEntity allDay = backendMeet("Holiday", onDay(0, 0), 86400);
    allDay.metIsAllDay = true;
    const MeetEntity started = backendMeet("Started", onDay(7, 30), 7200);
    // Armed or not, a meeting that may not get an alarm now shows no icon.
    tollis::meetings::ArmedAlarmsStore::save({MeetAlarmUtil::alarmIdentifier(started), MeetAlarmUtil::alarmIdentifier(allDay),
                                             MeetAlarmUtil::alarmIdentifier(work)});
    model.setMeets({backend, work, allDay, started});
    model.rebuildNow();
    auto icons = [&] {
        QList<bool> shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown.append(role(row, DailyScheduleTimelineModel::ShowsAlarmIconRole).toBool());
        return shown;
    };
    // Rows in start order: Holiday 0:00, Started 7:30, Backend 9:00, Work 10:00.
    ASSERT_TRUE(waitUntil([&] { return model.eligibility().hasRules(); }));
    EXPECT_EQ(icons(), (QList<bool>{false, false, true, false}));

    // Enabling the calendar for alarms shows its icon without a reload.
    AlarmEnabledCalendarsStore::save({QStringLiteral("work")});
    // The enabled-calendars store change reaches the icons with no setMeets or rebuild.
    EXPECT_TRUE(waitUntil([&] { return icons() == QList<bool>{false, false, true, true}; }));

    // The backend meeting starts: its icon goes at once, the other stays.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    clock.set(onDay(9, 0, 1));
    // One second after Backend starts, a recheck hides its icon in exactly one dataChanged that
    // names only the icon role.
    model.eligibility().recheck();
    EXPECT_EQ(icons(), (QList<bool>{false, false, false, true}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{DailyScheduleTimelineModel::ShowsAlarmIconRole});
}

TEST_F(DailyScheduleTimelineModelTest, tapsAndTheKeyboardAskToCreateOnTheSelectedDay)
{
    const QDateTime selected(QDate(2031, 6, 2), QTime(16, 47), QTimeZone::utc());
    model.setSelectedDate(selected);
    model.rebuildNow();
    QSignalSpy requests(&model, &DailyScheduleTimelineModel::createRequested);
    // y = 72 snaps to 6:00. The fixture never sets hours, and the keyboard slot runs from 5:00 to
    // 20:45 here.
    model.requestCreate(72);
    // The keyboard slot moves in quarter hours and stops at the grid's ends, so −1 leaves it at
    // 5:00 and +3 gives 5:45.
    model.moveKeyboardSlot(-1); // already at the first quarter hour
    model.moveKeyboardSlot(3);
    EXPECT_EQ(model.keyboardSlotText(), QStringLiteral("5:45 AM"));
    model.requestCreateAtKeyboardSlot();
    model.moveKeyboardSlot(1000);
    EXPECT_EQ(model.keyboardSlotText(), QStringLiteral("8:45 PM")) << "the grid's last quarter hour";
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(0).at(0).toDateTime(), QDateTime(QDate(2031, 6, 2), QTime(6, 0), QTimeZone::utc()));
    EXPECT_EQ(requests.at(1).at(0).toDateTime(), QDateTime(QDate(2031, 6, 2), QTime(5, 45), QTimeZone::utc()));

    // Fewer hours: the keyboard's choice stays inside the grid.
    model.setEndHour(6);
    model.rebuildNow();
    EXPECT_EQ(model.keyboardSlotText(), QStringLiteral("5:45 AM"));
}

TEST_F(DailyScheduleTimelineModelTest, takesMeetingsOnlyAsAListOfMeetings)
{
    const MeetEntity meet = backendMeet("Standup", onDay(9, 0));
    // A list of meeting variants is accepted as the meetings.
    model.setMeetsVariant(QVariantList{QVariant::fromValue(meet)});
    EXPECT_EQ(model.meets(), QList<MeetEntity>{meet});
    model.setMeetsVariant(QVariantList{QVariant(QStringLiteral("Standup"))});
    model.setMeetsVariant(QVariant(42));
    // A list holding a non-meeting, or a value that is not a list, leaves the meetings as they
    // were.
    EXPECT_EQ(model.meets(), QList<MeetEntity>{meet}) << "ignored";
    // An empty meeting list is still a list, so it clears the meetings.
    model.setMeetsVariant(MeetListVariant::fromMeets({}));
    EXPECT_TRUE(model.meets().isEmpty());
}
