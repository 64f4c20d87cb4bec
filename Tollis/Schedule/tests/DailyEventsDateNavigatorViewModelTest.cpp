/*
 * Tests the day navigator in two parts: its back and forward limits and date requests, and the
 * switch that arms or cancels alarms for every meeting of the shown day. The navigator never
 * changes its own date when stepping. It only emits dateRequested, and the screen answers by
 * calling setSelectedDate. The alarm tests share one fixture with a fixed clock, an alarm engine
 * and a spy on the notification center. Each test first loads a day with show(), then drives the
 * switch with toggle(), then checks each meeting's armed state, the engine's pending alarms and
 * how many schedule-change posts went out.
 */
#include "DailyEventsDateNavigatorViewModel.h"

#include "../../Events/tests/EventsTestSupport.h"
#include "AlarmEngineForTests.h"
#include "AppClock.h"
#include "QtPrinting.h"
#include "ScheduleTestSupport.h"
#include "TestEnvironment.h"

#include "AlarmPreferenceStores.h"
#include "Notifications/NotificationCenter.h"

#include <MeetAlarmUtil.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::meetings::ArmedAlarmsStore;
using tollis::meetings::MeetEntity;
using tollis::platform::NotificationCenter;
using tollis::test::backendMeet;
using tollis::test::calendarMeet;
using tollis::test::onDay;
using tollis::test::waitUntil;

namespace {

QDateTime on(int day, int hour, int minute)
{
    // Every date here is in January 2030 in UTC, so day numbers map straight onto calendar days
    // and no zone shift moves a meeting across midnight.
    return QDateTime(QDate(2030, 1, day), QTime(hour, minute), QTimeZone::utc());
}

} // namespace

TEST(DailyEventsDateNavigatorViewModelTest, stepsStayWithinTheRange)
{
    // The clock is pinned so that nothing in this test depends on the real date.
    AppClock::Override clock(onDay(12, 0));
    DailyEventsDateNavigatorViewModel navigator;
    const struct
    {
        const char *name;
        QDateTime selected;
        QDateTime min;
        QDateTime max;
        bool back;
        bool forward;
    } cases[] = {
        // Only the day of the lower bound counts, whatever its time.
        {"23:59 on the first day", on(9, 23, 59), on(9, 18, 0), on(20, 0, 0), false, true},
        {"00:01 on the day after", on(10, 0, 1), on(9, 18, 0), on(20, 0, 0), true, true},
        // The upper bound is an exact instant.
        {"18:00 the evening before the last", on(19, 18, 0), on(1, 0, 0), on(20, 9, 0), true, false},
        {"08:00 the morning before the last", on(19, 8, 0), on(1, 0, 0), on(20, 9, 0), true, true},
        {"beyond the last day", on(25, 12, 0), on(1, 0, 0), on(20, 9, 0), true, false},
        {"before the first day", on(2, 12, 0), on(5, 0, 0), on(20, 9, 0), false, true},
    };
    // One navigator is reused for every case and the three setters run in this order each time, so
    // canGoBack and canGoForward must reflect the final combination rather than the first setter.
    // For example, in the first case the selected day is the 9th and min is 18:00 on the 9th. A
    // step back would land on the 8th, which is before min's day, so back is false even though
    // 23:59 is after 18:00.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        navigator.setSelectedDate(c.selected);
        navigator.setMinDate(c.min);
        navigator.setMaxDate(c.max);
        // The "beyond the last day" case still allows back, because the 24th is within the range.
        // In the "before the first day" case a step back from the 2nd lands on the 1st, which is
        // before min's day (the 5th), so back is off.
        EXPECT_EQ(navigator.canGoBack(), c.back);
        EXPECT_EQ(navigator.canGoForward(), c.forward);
    }
}

TEST(DailyEventsDateNavigatorViewModelTest, stepsKeepTheTimeOfDayAndTodayIsTheCurrentMoment)
{
    // The Spanish locale is why the titles are "enero" and "domingo"; January 20, 2030 is a
    // Sunday.
    tollis::test::LocaleAndTables locale(QStringLiteral("es_MX"));
    AppClock::Override clock(onDay(12, 34));
    DailyEventsDateNavigatorViewModel navigator;
    navigator.setMinDate(onDay(12, 34).addMonths(-3));
    navigator.setMaxDate(onDay(12, 34).addMonths(3));
    QList<QDateTime> asked;
    QObject::connect(&navigator, &DailyEventsDateNavigatorViewModel::dateRequested,
                     [&](const QDateTime &date) { asked.append(date); });

    navigator.setSelectedDate(on(20, 7, 15));
    EXPECT_EQ(navigator.monthTitle(), QStringLiteral("enero"));
    EXPECT_EQ(navigator.weekdayTitle(), QStringLiteral("domingo"));
    EXPECT_EQ(navigator.dayNumber(), QStringLiteral("20"));
    EXPECT_FALSE(navigator.isToday());
    navigator.goBack();
    navigator.goForward();
    navigator.goToToday();
    // Steps keep the selected time 07:15 and move by one day each way. goToToday asks for the
    // clock's full current moment, including its 12:34, not the start of that day.
    EXPECT_EQ(asked, (QList<QDateTime>{on(19, 7, 15), on(21, 7, 15), onDay(12, 34)}));
    EXPECT_EQ(navigator.selectedDate(), on(20, 7, 15)) << "the screen owns the date";

    navigator.setSelectedDate(onDay(12, 34));
    EXPECT_TRUE(navigator.isToday());
    asked.clear();
    navigator.goForward();
    // Stepping forward from today's moment gives the same 12:34 on the 10th. So the step adds one
    // day and keeps the time exactly as it was.
    EXPECT_EQ(asked, QList<QDateTime>{on(10, 12, 34)});

    // No day to step from: nothing is asked and both steps are off.
    navigator.setSelectedDate(QDateTime());
    asked.clear();
    // goToDay(-1) with an invalid selected date emits nothing. Both step flags also report false,
    // whatever min and max were set to before.
    navigator.goToDay(-1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(navigator.canGoBack());
    EXPECT_FALSE(navigator.canGoForward());
}

// The fixture's members are declared in this order so that the clock override exists before the
// engine and navigator are constructed. The spy then sees every post made from construction
// onward.
class DailyEventsDayAlarmTest : public testing::Test
{
protected:
    // The day's alarm state is read in the background, so this waits until that read has finished
    // and the eligibility rules are loaded. Checks made before that point could see a stale button
    // or armed state.
    void show(const QList<MeetEntity> &meets)
    {
        navigator.setDayEvents(meets);
        ASSERT_TRUE(waitUntil([&] { return !navigator.isReadingDayAlarm() && navigator.eligibility().hasRules(); }));
    }

    // A toggle runs in the background. The second call, made while the first is still running,
    // must be dropped. Otherwise the day would be armed and then cancelled again, and two posts
    // would be counted.
    void toggle()
    {
        navigator.toggleDayAlarms();
        EXPECT_TRUE(navigator.isTogglingDayAlarms());
        navigator.toggleDayAlarms(); // ignored while one runs
        ASSERT_TRUE(waitUntil([&] { return !navigator.isTogglingDayAlarms(); }));
    }

    static bool isArmed(const MeetEntity &meet) { return MeetAlarmUtil::isAlarmSetSync(meet); }

    // Counts only schedule-change posts, matching on the first argument of each posted signal, so
    // any other notifications the navigator sends do not affect the "exactly one post" checks.
    [[nodiscard]] int alarmPosts() const
    {
        int count = 0;
        for (const QList<QVariant> &post : posts)
            count += post.at(0).toString() == NotificationCenter::alarmScheduleDidChange ? 1 : 0;
        return count;
    }

    AppClock::Override clock{onDay(8, 0)};
    tollis::test::AlarmEngineForTests engine;
    DailyEventsDateNavigatorViewModel navigator;
    QSignalSpy posts{NotificationCenter::instance(), &NotificationCenter::posted};
};

// The button stays hidden for an empty day, an all-day meeting, one already running at 08:00 (it
// started at 07:00 and lasts two hours) and one from a calendar that is not allowed alarms, even
// with all three together.
TEST_F(DailyEventsDayAlarmTest, noSwitchWithoutAMeetingThatMayGetAnAlarm)
{
    MeetEntity allDay = backendMeet("Holiday", onDay(0, 0), 86400);
    allDay.metIsAllDay = true;
    const MeetEntity started = backendMeet("Started", onDay(7, 0), 7200);
    const MeetEntity notAllowed = calendarMeet("Elsewhere", onDay(9, 0), "personal");
    for (const QList<MeetEntity> &day : {QList<MeetEntity>{}, {allDay}, {started}, {notAllowed}, {allDay, started, notAllowed}}) {
        show(day);
        EXPECT_FALSE(navigator.showsDayAlarmButton());
        EXPECT_FALSE(navigator.isDayAlarmSet());
    }
    // The switch appears once a meeting may get an alarm, and goes when it starts.
    const MeetEntity soon = backendMeet("Soon", onDay(8, 30));
    // With the 08:30 meeting added, the day has one meeting that may still get an alarm, so the
    // button appears. The all-day one beside it neither helps nor blocks.
    show({allDay, soon});
    EXPECT_TRUE(navigator.showsDayAlarmButton());
    QSignalSpy changed(&navigator, &DailyEventsDateNavigatorViewModel::dayAlarmChanged);
    clock.set(onDay(8, 30, 1));
    // Moving the clock alone does not update the button. recheck() must be called before the
    // navigator sees that the only eligible meeting has now started.
    navigator.eligibility().recheck();
    EXPECT_FALSE(navigator.showsDayAlarmButton());
    EXPECT_GE(changed.count(), 1);
}

// Each meeting is armed before the day is shown, so the navigator reads the day as fully armed and
// the toggle means cancel.
TEST_F(DailyEventsDayAlarmTest, anArmedDayIsCancelledWholeWithOnePost)
{
    const MeetEntity first = backendMeet("First", onDay(9, 0));
    const MeetEntity second = backendMeet("Second", onDay(10, 0));
    const MeetEntity later = backendMeet("Later", onDay(11, 0));
    for (const MeetEntity &meet : {first, second, later})
        ASSERT_TRUE(MeetAlarmUtil::setAlarm(meet));
    show({first, second, later});
    EXPECT_TRUE(navigator.isDayAlarmSet());

    // The first starts after the day was armed; it is cancelled all the same.
    clock.set(onDay(9, 5));
    posts.clear();
    // At 09:05 the first meeting has already started, but the cancel still covers it. This leaves
    // the engine with no pending alarms, and the whole day yields exactly one post rather than one
    // per meeting.
    toggle();
    EXPECT_FALSE(navigator.isDayAlarmSet());
    for (const MeetEntity &meet : {first, second, later})
        EXPECT_FALSE(isArmed(meet)) << meet.metName.toStdString();
    EXPECT_TRUE(engine.pendingIdentifiers().isEmpty());
    EXPECT_EQ(alarmPosts(), 1);
}

TEST_F(DailyEventsDayAlarmTest, aPartlyArmedDayIsArmedWhole)
{
    const MeetEntity armed = backendMeet("Armed", onDay(9, 0));
    const MeetEntity notYet = backendMeet("Not yet", onDay(10, 0));
    const MeetEntity other = calendarMeet("Other calendar", onDay(11, 0), "personal");
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(armed));
    show({armed, notYet, other});
    // The day counts as armed only when every eligible meeting is armed. "Not yet" is unarmed, so
    // the day is not. The other-calendar meeting is not eligible and has no say in this.
    EXPECT_FALSE(navigator.isDayAlarmSet());
    EXPECT_TRUE(navigator.showsDayAlarmButton());

    posts.clear();
    toggle();
    EXPECT_TRUE(navigator.isDayAlarmSet());
    EXPECT_TRUE(isArmed(armed));
    EXPECT_TRUE(isArmed(notYet));
    EXPECT_FALSE(isArmed(other)) << "not allowed an alarm";
    // Two pending alarms: the one that was already armed plus "Not yet". The toggle adds alarms
    // without duplicating the existing one.
    EXPECT_EQ(engine.pendingIdentifiers().size(), 2);
    EXPECT_EQ(alarmPosts(), 1);

    // A reload brings another meeting: the day is no longer all armed.
    show({armed, notYet, other, backendMeet("Added", onDay(15, 0))});
    EXPECT_FALSE(navigator.isDayAlarmSet());
}

TEST_F(DailyEventsDayAlarmTest, refusedNotificationsLeaveTheDayUnarmedAndStillPost)
{
    // With the engine's service stopped, arming is refused. The day stays unarmed, yet the toggle
    // still produces its single post.
    engine.stopService();
    const MeetEntity meet = backendMeet("Standup", onDay(9, 0));
    show({meet});
    posts.clear();
    toggle();
    EXPECT_FALSE(navigator.isDayAlarmSet());
    EXPECT_FALSE(isArmed(meet));
    EXPECT_EQ(alarmPosts(), 1);
}
