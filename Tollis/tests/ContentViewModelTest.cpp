/*
 * Tests ContentViewModel, which keeps the sidebar selection and hands the schedule screen a
 * meeting from an alarm or a picked day. Alarms reach the model only through the shared
 * NotificationCenter's openMeetFromAlarm notification. A payload waits in the model until the
 * screen clears it, however the selection moves meanwhile. QSignalSpy counts selectionChanged and
 * pendingMeetNavigationChanged, so the tests can check that an unchanged selection stays silent
 * and that every alarm is announced.
 */
#include "ContentViewModel.h"

#include <Notifications/NotificationCenter.h>
#include <TestEnvironment.h>

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

using tollis::app::ContentViewModel;
using tollis::app::SidebarItemEnum;
using tollis::app::MeetAlarmNavigationPayload;
using tollis::platform::NotificationCenter;

namespace {

// One instant shared by the tests as the default meeting time; the Qt::UTC spec keeps equality
// checks independent of the machine's time zone.
const QDateTime standUp(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

// A payload with `name` at `date`, built to post and to compare against what the model holds.
MeetAlarmNavigationPayload payload(const QString &name, const QDateTime &date = standUp)
{
    return MeetAlarmNavigationPayload{name, date};
}

// Posts through the process-wide center, as a tapped alarm would. The tests check the model
// straight after a post on the same thread, so delivery there is expected to be immediate.
void postAlarm(const QVariant &object)
{
    NotificationCenter::instance()->post(NotificationCenter::openMeetFromAlarm, object);
}

TEST(ContentViewModelTest, startsWithNothingSelectedAndNothingPending)
{
    ContentViewModel model;
    EXPECT_FALSE(model.selectedSidebarItem());
    EXPECT_EQ(model.selectedRow(), -1);
    EXPECT_FALSE(model.pendingMeetNavigation());
    EXPECT_FALSE(model.pendingDateSelection());
}

TEST(ContentViewModelTest, selectingTheSelectedRowChangesNothing)
{
    ContentViewModel model;
    QSignalSpy selection(&model, &ContentViewModel::selectionChanged);
    model.select(SidebarItemEnum::Projects);
    model.select(SidebarItemEnum::Projects);
    model.select(SidebarItemEnum::Bitacora);
    // Two, not three: choosing the row already selected emits nothing.
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(model.selectedSidebarItem(), SidebarItemEnum::Bitacora);
    // Bitacora is the third row, so its row is 2.
    EXPECT_EQ(model.selectedRow(), 2);
}

// The mended fault: an alarm tapped while nothing is selected selects the
// schedule, and its payload waits, whatever is selected meanwhile, until the
// schedule screen says it has acted on it.
TEST(ContentViewModelTest, alarmWithNothingSelectedSelectsScheduleAndKeepsPayloadUntilCleared)
{
    ContentViewModel model;
    // The schedule screen is made when the selection moves; the payload must
    // already be there then.
    bool payloadThereWhenScheduleAppeared = false;
    // The check runs inside the signal, so it sees the model as the newly made schedule screen
    // would.
    QObject::connect(&model, &ContentViewModel::selectionChanged, &model, [&] {
        payloadThereWhenScheduleAppeared = model.selectedSidebarItem() == SidebarItemEnum::Schedule
            && model.pendingMeetNavigation() == payload(QStringLiteral("Stand-up"));
    });

    postAlarm(QVariant::fromValue(payload(QStringLiteral("Stand-up"))));

    EXPECT_EQ(model.selectedSidebarItem(), SidebarItemEnum::Schedule);
    EXPECT_TRUE(payloadThereWhenScheduleAppeared);

    // Leaving the schedule, coming back and picking another day must all leave the payload in
    // place.
    model.select(SidebarItemEnum::Projects);
    model.select(SidebarItemEnum::Schedule);
    model.selectDate(standUp.addDays(1));
    ASSERT_TRUE(model.pendingMeetNavigation());
    EXPECT_EQ(model.pendingMeetName(), QStringLiteral("Stand-up"));
    EXPECT_EQ(model.pendingMeetDate(), standUp);

    model.clearPendingMeetNavigation();
    EXPECT_FALSE(model.pendingMeetNavigation());
    EXPECT_TRUE(model.pendingDateSelection()) << "clearing the alarm leaves the picked day";
}

TEST(ContentViewModelTest, alarmSwitchesToScheduleFromEveryDestination)
{
    struct Case
    {
        const char *name;
        std::optional<SidebarItemEnum> shown;
        int selectionSignals;
    };
    // The schedule case expects no selection signal because the schedule is already selected;
    // every other case changes the selection once.
    const Case cases[] = {
        {"scheduleShown", SidebarItemEnum::Schedule, 0},
        {"projectsShown", SidebarItemEnum::Projects, 1},
        {"bitacoraShown", SidebarItemEnum::Bitacora, 1},
        {"nothingShown", std::nullopt, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ContentViewModel model;
        if (c.shown)
            model.select(*c.shown);
        // The spies start after the preselection, so they count only what the alarm does.
        QSignalSpy selection(&model, &ContentViewModel::selectionChanged);
        QSignalSpy pending(&model, &ContentViewModel::pendingMeetNavigationChanged);

        postAlarm(QVariant::fromValue(payload(QStringLiteral("Review"))));

        EXPECT_EQ(model.selectedSidebarItem(), SidebarItemEnum::Schedule);
        EXPECT_EQ(selection.count(), c.selectionSignals);
        EXPECT_EQ(pending.count(), 1);
        EXPECT_EQ(model.pendingMeetNavigation(), payload(QStringLiteral("Review")));
    }
}

TEST(ContentViewModelTest, laterAlarmReplacesPendingAndAnEqualOneIsAnnouncedAgain)
{
    ContentViewModel model;
    QSignalSpy pending(&model, &ContentViewModel::pendingMeetNavigationChanged);

    postAlarm(QVariant::fromValue(payload(QStringLiteral("First"))));
    postAlarm(QVariant::fromValue(payload(QStringLiteral("Second"), standUp.addSecs(3600))));
    EXPECT_EQ(model.pendingMeetNavigation(), payload(QStringLiteral("Second"), standUp.addSecs(3600)));

    // The same alarm tapped twice: the schedule must hear of it twice.
    postAlarm(QVariant::fromValue(payload(QStringLiteral("Second"), standUp.addSecs(3600))));
    // Each of the three posts counts once, including the one equal to the payload already held.
    EXPECT_EQ(pending.count(), 3);
}

TEST(ContentViewModelTest, alarmWithoutPayloadIsIgnored)
{
    // None of these holds a MeetAlarmNavigationPayload: an empty variant, a bare name and a bare
    // time.
    const QVariant objects[] = {QVariant(), QVariant(QStringLiteral("Stand-up")), QVariant(standUp)};
    for (const QVariant &object : objects) {
        // An invalid QVariant has no type name, so "none" labels it.
        SCOPED_TRACE(object.typeName() ? object.typeName() : "none");
        ContentViewModel model;
        model.select(SidebarItemEnum::Projects);
        QSignalSpy pending(&model, &ContentViewModel::pendingMeetNavigationChanged);
        postAlarm(object);
        EXPECT_EQ(model.selectedSidebarItem(), SidebarItemEnum::Projects);
        EXPECT_FALSE(model.pendingMeetNavigation());
        EXPECT_EQ(pending.count(), 0);
    }
}

TEST(ContentViewModelTest, alarmPostedFromAnotherThreadArrivesOnTheMainThread)
{
    ContentViewModel model;
    QThread *seenOn = nullptr;
    QObject::connect(&model, &ContentViewModel::pendingMeetNavigationChanged, &model,
                     [&] { seenOn = QThread::currentThread(); });

    // The post runs on a thread other than the model's. The handler must still run on the model's
    // thread, so the test waits for the payload instead of checking at once.
    std::thread poster([] { postAlarm(QVariant::fromValue(payload(QStringLiteral("Remote")))); });
    poster.join();

    ASSERT_TRUE(tollis::test::waitUntil([&] { return model.pendingMeetNavigation().has_value(); }));
    // The handler ran on the model's own thread.
    EXPECT_EQ(seenOn, model.thread());
    EXPECT_EQ(model.selectedSidebarItem(), SidebarItemEnum::Schedule);
}

TEST(ContentViewModelTest, pickedDaySelectsScheduleAndWaitsForIt)
{
    ContentViewModel model;
    model.select(SidebarItemEnum::Bitacora);
    const QDateTime day(QDate(2026, 3, 5), QTime(0, 0), Qt::UTC);

    // A picked day moves the selection from Bitacora to the schedule, where the day waits to be
    // read.
    model.selectDate(day);
    EXPECT_EQ(model.selectedSidebarItem(), SidebarItemEnum::Schedule);
    EXPECT_EQ(model.pendingDateSelection(), day);

    // With the schedule shown, a second day keeps the screen (no selection
    // change) and replaces the day.
    QSignalSpy selection(&model, &ContentViewModel::selectionChanged);
    model.selectDate(day.addDays(1));
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(model.pendingDateSelection(), day.addDays(1));

    // Clearing the day leaves the schedule selected.
    model.clearPendingDateSelection();
    EXPECT_FALSE(model.pendingDateSelection());
    EXPECT_EQ(model.selectedSidebarItem(), SidebarItemEnum::Schedule);
}

} // namespace
