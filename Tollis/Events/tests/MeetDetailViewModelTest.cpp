/*
 * Drives MeetDetailViewModel the way a view would: set a meeting, wait until it has loaded, then
 * read its flags, texts and colour or call its actions. Each test gets a fresh view model under
 * the en_US tables and a clock pinned at 8:00, so a meeting from backendMeet starts an hour later.
 * The alarm tests also set up a private session bus with a recording notification service and make
 * a UserNotificationCenter current. Arming and cancelling then go through the real alarm engine.
 * Their effect is checked both in the stored armed-identifier list and in the center's pending
 * requests.
 */
#include "MeetDetailViewModel.h"

#include "AppClock.h"
#include "Color.h"
#include "EventsTestSupport.h"
#include "LinkOpener.h"
#include "QtPrinting.h"
#include "TestEnvironment.h"

#include <AppCreatedEventsStore.h>
#include <MeetAlarmUtil.h>

#include "Defaults/Defaults.h"
#include "NotificationTestBus.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace tollis::app;
using tollis::meetings::MeetColor;
using tollis::meetings::MeetEntity;
using tollis::meetings::MeetRecurrenceFrequency;
using tollis::meetings::MeetSource;
using tollis::platform::Defaults;
using tollis::platform::UserNotificationCenter;
using tollis::test::LocaleAndTables;
using tollis::test::waitUntil;

namespace {

// Monday 7 January 2030; the tests run in UTC.
QDateTime at(int hour, int minute, int day = 7)
{
    return QDateTime(QDate(2030, 1, day), QTime(hour, minute), QTimeZone::utc());
}

// A half-hour backend meeting on the Monday, 9:00 unless told otherwise. It has a colour and a
// calendar name, so those rows have something to show, and its backend source makes it editable.
MeetEntity backendMeet(int hour = 9, int minute = 0)
{
    return MeetEntity{
        .metName = QStringLiteral("Team sync"),
        .metDate = at(hour, minute),
        .metDuration = 1800,
        .metColor = MeetColor{QStringLiteral("#34C759")},
        .metCalendarName = QStringLiteral("Tollis"),
        .metSource = MeetSource::backend,
    };
}

// Reads the stored list of armed alarm identifiers; it is empty when nothing has been stored under
// that key.
QStringList armedSet()
{
    return Defaults::standard().stringList("armedAlarmIdentifiers", {});
}

// The members are built in the order declared and destroyed in reverse. So the view model is
// created after, and destroyed before, the locale tables and the clock override it reads.
class MeetDetailViewModelTest : public testing::Test
{
protected:
    // Shows `meet` and waits for its state.
    void show(const MeetEntity &meet)
    {
        // Loading finishes later than setMeet, so flags read right after this call could still
        // describe the previous meeting.
        detail->setMeet(meet);
        ASSERT_TRUE(waitUntil([&] { return detail->isLoaded(); }));
    }

    LocaleAndTables locale{QStringLiteral("en_US")};
    // One hour before backendMeet's default 9:00 start, so the alarm controls are offered until a
    // test moves the clock.
    AppClock::Override clock{at(8, 0)};
    std::unique_ptr<MeetDetailViewModel> detail = std::make_unique<MeetDetailViewModel>();
};

// The alarm engine for real, delivering through a recording notification
// service on this test's own session bus.
class MeetDetailAlarmTest : public MeetDetailViewModelTest
{
protected:
    // The order matters. The private bus must exist before the service registers on it, and the
    // service must be registered before the center that talks to it is created and made current.
    void SetUp() override
    {
        ASSERT_TRUE(tollis::test::usePrivateSessionBus());
        service = std::make_unique<tollis::test::RecordingNotificationService>();
        ASSERT_TRUE(service->isRegistered());
        Defaults::standard().setString("meetAlarmMode", "hero");
        UserNotificationCenter::Options options;
        center = std::make_shared<UserNotificationCenter>(options);
        UserNotificationCenter::setCurrent(center);
    }
    // Undoes SetUp in reverse. The view model goes first, so nothing it started can reach a center
    // or service that has already been destroyed.
    void TearDown() override
    {
        detail.reset();
        UserNotificationCenter::setCurrent(nullptr);
        center.reset();
        service.reset();
    }

    // Matches by the identifier MeetAlarmUtil derives from the meeting, which is the same one the
    // stored armed list uses.
    bool isPending(const MeetEntity &meet) const
    {
        const auto pending = center->pendingNotificationRequests();
        return std::any_of(pending.cbegin(), pending.cend(), [&](const auto &p) {
            return p.request.identifier == MeetAlarmUtil::alarmIdentifier(meet);
        });
    }

    std::unique_ptr<tollis::test::RecordingNotificationService> service;
    std::shared_ptr<UserNotificationCenter> center;
};

} // namespace

// Three cases in turn. A backend meeting can be edited; an eventKit one cannot; the same eventKit
// meeting can once its original identifier is recorded as created by this app. Each case gets a
// fresh metId, so every show presents a different meeting.
TEST_F(MeetDetailViewModelTest, editAndDeleteOnlyForBackendMeetingsAndThoseCreatedHere)
{
    MeetEntity meet = backendMeet();
    meet.metOriginalIdentifier = QStringLiteral("work/calendar/abc.ics");
    show(meet);
    EXPECT_TRUE(detail->isEditable());
    EXPECT_TRUE(detail->isDeletable());

    meet.metId = QUuid::createUuid();
    meet.metSource = MeetSource::eventKit;
    show(meet);
    EXPECT_FALSE(detail->isEditable()) << "made in another application";
    EXPECT_FALSE(detail->isDeletable());

    AppCreatedEventsStore::insert(meet.metOriginalIdentifier);
    meet.metId = QUuid::createUuid();
    show(meet);
    EXPECT_TRUE(detail->isEditable());
    EXPECT_TRUE(detail->isDeletable());

    QSignalSpy edits(detail.get(), &MeetDetailViewModel::editRequested);
    QSignalSpy deletes(detail.get(), &MeetDetailViewModel::deleteRequested);
    detail->requestEdit();
    detail->requestDelete();
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(deletes.count(), 1);
}

TEST_F(MeetDetailViewModelTest, noAlarmButtonForAllDayOrStartedMeetings)
{
    show(backendMeet(9, 0));
    EXPECT_TRUE(detail->showsAlarmControls());

    MeetEntity allDay = backendMeet(0, 0);
    allDay.metId = QUuid::createUuid();
    allDay.metIsAllDay = true;
    // An all-day meeting on the next day, the 8th. Its start is still in the future, so it is the
    // all-day flag alone that hides the button.
    allDay.metDate = at(0, 0, 8);
    show(allDay);
    EXPECT_FALSE(detail->showsAlarmControls());

    // Once the start has passed, the next read hides it.
    show(backendMeet(9, 0));
    // At 9:01 the 9:00 start has passed. refresh re-reads the state, and the wait allows for that
    // read finishing later.
    clock.set(at(9, 1));
    detail->refresh();
    EXPECT_TRUE(waitUntil([&] { return !detail->showsAlarmControls(); }));
    detail->toggleAlarm();
    EXPECT_FALSE(detail->isTogglingAlarm()) << "no button, no toggle";
}

TEST_F(MeetDetailViewModelTest, timeTextsInTheLocalesFormat)
{
    // Each case names its locale, meeting and expected text. Durations are in seconds: 5400 is 90
    // minutes, so 9:00 to 10:30.
    MeetEntity meet = backendMeet(9, 0);
    meet.metDuration = 5400;
    MeetEntity overnight = backendMeet(23, 30);
    overnight.metDuration = 3600;
    MeetEntity instant = backendMeet(14, 5);
    instant.metDuration = 0;
    // A duration of -600 puts the end ten minutes before the start, so 2:05 PM gives 1:55 PM.
    MeetEntity negative = backendMeet(14, 5);
    negative.metDuration = -600;
    MeetEntity allDay = backendMeet(0, 0);
    allDay.metIsAllDay = true;
    allDay.metDate = QDateTime(QDate(2030, 3, 5), QTime(0, 0), QTimeZone::utc());
    // Three days long, yet the expected text names only the start day.
    allDay.metDuration = 3 * 86400;

    const struct
    {
        const char *locale;
        const MeetEntity &meet;
        const char *text;
    } cases[] = {
        {"en_US", meet, "9:00 AM – 10:30 AM"},    {"es_MX", meet, "09:00 – 10:30"},
        {"en_US", overnight, "11:30 PM – 12:30 AM"}, {"es_MX", overnight, "23:30 – 00:30"},
        {"en_US", instant, "2:05 PM – 2:05 PM"},  {"en_US", negative, "2:05 PM – 1:55 PM"},
        {"en_US", allDay, "March 5"},             {"es_MX", allDay, "5 de marzo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        // Each case swaps in its own locale and tables for one pass of the loop only; the
        // fixture's en_US comes back at the end of the pass.
        LocaleAndTables tables(QString::fromLatin1(c.locale));
        detail->setMeet(c.meet);
        EXPECT_EQ(detail->timeRangeText(), QString::fromUtf8(c.text));
    }
}

TEST_F(MeetDetailViewModelTest, optionalRowsShowOnlyWhatTheMeetingHas)
{
    MeetEntity meet = backendMeet();
    meet.metCalendarName.clear();
    // A colour string that does not parse falls back to Color::accent().
    meet.metColor = MeetColor{QStringLiteral("not a colour")};
    show(meet);
    EXPECT_FALSE(detail->showsCalendar());
    EXPECT_FALSE(detail->showsLocation());
    EXPECT_FALSE(detail->showsDescription());
    EXPECT_FALSE(detail->hasLink());
    EXPECT_TRUE(detail->repeatSummary().isEmpty());
    EXPECT_EQ(detail->color(), Color::accent());

    // A null location hides the row. The next step shows that a whitespace-only one does not.
    meet.metLocation = QString();
    detail->setMeet(meet);
    EXPECT_FALSE(detail->showsLocation()) << "an empty place is left out";
    meet.metLocation = QStringLiteral("   ");
    meet.metDescription = QStringLiteral("  ");
    meet.metRecurrenceFrequency = MeetRecurrenceFrequency::weekly;
    // With 1 as Sunday, 2 and 4 are Monday and Wednesday, as the expected summary reads.
    meet.metRecurringWeekdays = {2, 4};
    meet.metColor = MeetColor{QStringLiteral("#FF9500")};
    detail->setMeet(meet);
    EXPECT_TRUE(detail->showsLocation()) << "blanks are shown";
    EXPECT_TRUE(detail->showsDescription());
    EXPECT_EQ(detail->repeatSummary(), QStringLiteral("Every monday and wednesday"));
    EXPECT_EQ(detail->color(), QColor(0xFF, 0x95, 0x00));

    // Not a meeting: ignored.
    detail->setMeetVariant(QVariant(QStringLiteral("Team sync")));
    EXPECT_EQ(detail->meet(), meet);
}

TEST_F(MeetDetailViewModelTest, descriptionIsOurOwnRichTextAndItsClickOpensTheFirstLinkShown)
{
    QList<QUrl> opened;
    // Records each URL instead of opening it and reports success, so the opened list shows the
    // open order.
    LinkOpener::Override recording([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    MeetEntity meet = backendMeet();
    // Addresses no reader sees come first: a tracking image, a style
    // sheet's, a comment's and an anchor's target.
    meet.metDescription = QStringLiteral(
        "<img src='https://tracker.example/pixel.png'><style>p { background: url(https://sheet.example/bg.png) }</style>"
        "<!-- https://comment.example --><p onclick='x()'>Agenda: <a href=\"https://hidden.example/doc\">the doc</a>,"
        " call https://shown.example/call</p>");
    meet.metUrl = QUrl(QStringLiteral("https://meet.example/abc-defg"));
    show(meet);
    const QString html = detail->descriptionRichText();
    // Only the URL in the visible text survives, underlined. Tags, attributes, a style sheet, a
    // comment and hidden anchor targets are all gone.
    EXPECT_TRUE(html.contains(QStringLiteral("https://shown.example/call</u>"))) << html.toStdString();
    for (const char *gone : {"<a", "href", "<img", "onclick", "<p", "example/doc", "tracker", "sheet.example", "comment"})
        EXPECT_FALSE(html.contains(QLatin1String(gone))) << gone;
    EXPECT_EQ(detail->descriptionPlainText(), QStringLiteral("Agenda: the doc, call https://shown.example/call"));
    EXPECT_TRUE(detail->hasDescriptionLink());

    EXPECT_TRUE(detail->openDescriptionLink());
    EXPECT_TRUE(detail->openMeetingLink());
    // The description's link is opened first, then the meeting's own URL, matching the call order.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://shown.example/call")), *meet.metUrl}));

    // Nothing to open: a description without links, a link of another kind.
    opened.clear();
    // Neither the file: nor the javascript: address in this text counts as a link to open.
    meet.metDescription = QStringLiteral("Room 4. file:///etc/passwd javascript:alert(1)");
    meet.metUrl = QUrl(QStringLiteral("file:///home/user/notes.txt"));
    detail->setMeet(meet);
    EXPECT_TRUE(detail->hasLink());
    EXPECT_EQ(detail->linkText(), QStringLiteral("file:///home/user/notes.txt")) << "shown, never opened";
    EXPECT_FALSE(detail->openDescriptionLink());
    EXPECT_FALSE(detail->openMeetingLink());
    // The plain text is waited for because the new description is processed later than setMeet
    // returns.
    ASSERT_TRUE(waitUntil([&] { return detail->descriptionPlainText() == meet.metDescription; }));
    EXPECT_FALSE(detail->hasDescriptionLink());
    EXPECT_FALSE(detail->openDescriptionLink());
    EXPECT_TRUE(opened.isEmpty());

    // A description far longer than anyone reads in a popover is cut.
    meet.metDescription = QString(300000, u'x');
    detail->setMeet(meet);
    ASSERT_TRUE(waitUntil([&] { return !detail->descriptionPlainText().isEmpty(); }));
    EXPECT_EQ(detail->descriptionPlainText(), QString(20000, u'x') + u'…');
}

TEST_F(MeetDetailAlarmTest, cancellingAnArmedAlarmShowsAtOnce)
{
    const MeetEntity meet = backendMeet();
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(meet));
    show(meet);
    EXPECT_TRUE(detail->isAlarmSet());

    // Cancelling clears the flag at once. The wait that follows covers the work still running
    // behind it.
    detail->toggleAlarm();
    EXPECT_FALSE(detail->isAlarmSet()) << "at once";
    ASSERT_TRUE(waitUntil([&] { return !detail->isTogglingAlarm(); }));
    EXPECT_FALSE(armedSet().contains(MeetAlarmUtil::alarmIdentifier(meet)));
    EXPECT_FALSE(isPending(meet));
}

TEST_F(MeetDetailAlarmTest, armingShowsBusyThenArmedAndIgnoresASecondClick)
{
    const MeetEntity meet = backendMeet();
    show(meet);
    EXPECT_FALSE(detail->isAlarmSet());

    detail->toggleAlarm();
    // Arming first shows the busy state, and the armed flag stays off until the engine has
    // finished.
    EXPECT_TRUE(detail->isTogglingAlarm());
    EXPECT_FALSE(detail->isAlarmSet());
    detail->toggleAlarm(); // while busy: ignored, so not cancelled afterwards
    ASSERT_TRUE(waitUntil([&] { return !detail->isTogglingAlarm(); }));
    EXPECT_TRUE(detail->isAlarmSet());
    EXPECT_TRUE(armedSet().contains(MeetAlarmUtil::alarmIdentifier(meet)));
    EXPECT_TRUE(isPending(meet));

    // Showing the same meeting again keeps what this view knows.
    MeetEntity renamed = meet;
    renamed.metName = QStringLiteral("Team sync (moved)");
    // Same metId, only a new name: the view keeps its armed state instead of loading it again.
    detail->setMeet(renamed);
    EXPECT_TRUE(detail->isAlarmSet());
}

TEST_F(MeetDetailAlarmTest, aRefusedArmShowsTheAlarmOffAgain)
{
    // With the service gone there is nothing on the bus to deliver to, so the arm is refused.
    service.reset(); // no notification service: not authorised
    const MeetEntity meet = backendMeet();
    show(meet);
    detail->toggleAlarm();
    ASSERT_TRUE(waitUntil([&] { return !detail->isTogglingAlarm(); }));
    EXPECT_FALSE(detail->isAlarmSet());
    EXPECT_TRUE(armedSet().isEmpty());
}

TEST_F(MeetDetailAlarmTest, aViewClosedWhileArmingLetsTheArmFinish)
{
    const MeetEntity meet = backendMeet();
    show(meet);
    detail->toggleAlarm();
    // The view model is destroyed while arming is still running, yet the identifier still reaches
    // the stored armed list.
    detail.reset();
    EXPECT_TRUE(waitUntil([&] { return armedSet().contains(MeetAlarmUtil::alarmIdentifier(meet)); }));
}
