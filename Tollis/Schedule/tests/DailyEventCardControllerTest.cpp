/*
 * Tests DailyEventCardController: the frame height that switches to the compact layout, hiding the
 * time only at exactly 900 seconds, readable text in the tinted and detail states, and edit and
 * delete closing the detail first. It also tests alarm state, which a card re-reads only when an
 * alarm-schedule change is posted or its detail closes. The alarm tests run under a fixed clock
 * with a real notification engine.
 */
#include "DailyEventCardController.h"

#include "AlarmEngineForTests.h"
#include "AppClock.h"
#include "Color.h"
#include "MeetDetailViewModel.h"
#include "QtPrinting.h"
#include "ScheduleTestSupport.h"
#include "TestEnvironment.h"

#include "AlarmPreferenceStores.h"
#include "Notifications/NotificationCenter.h"

#include <MeetAlarmUtil.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tollis::app;
using tollis::meetings::ArmedAlarmsStore;
using tollis::meetings::MeetColor;
using tollis::meetings::MeetEntity;
using tollis::platform::NotificationCenter;
using tollis::test::backendMeet;
using tollis::test::onDay;
using tollis::test::waitUntil;

namespace {

std::unique_ptr<DailyEventCardController> cardFor(const MeetEntity &meet)
{
    auto card = std::make_unique<DailyEventCardController>();
    card->setMeet(meet);
    return card;
}

bool settled(const DailyEventCardController &card)
{
    // Waits for the card's alarm read to finish and returns what waitUntil reports.
    return waitUntil([&] { return !card.isReadingAlarm(); });
}

} // namespace

TEST(DailyEventCardControllerTest, theFrameHeightChoosesTheLayoutAndExactlyFifteenMinutesHidesTheTime)
{
    const struct
    {
        double height;
        bool compact;
    } heights[] = {{26, false}, {25.9, true}, {2, true}, {32.5, false}, {15.5, true}};
    const auto card = cardFor(backendMeet("Standup", onDay(9, 0), 900));
    for (const auto &h : heights) {
        card->setFrameHeight(h.height);
        EXPECT_EQ(card->isCompact(), h.compact) << h.height;
    }
    const struct
    {
        double seconds;
        bool showsTime;
    } durations[] = {{900, false}, {899, true}, {901, true}, {900.5, true}, {1800, true}};
    for (const auto &d : durations) {
        card->setMeet(backendMeet("Standup", onDay(9, 0), d.seconds));
        EXPECT_EQ(card->showsCompactTime(), d.showsTime) << d.seconds;
    }
}

TEST(DailyEventCardControllerTest, textReadsOnTheCardInEitherStateAndOnEitherSurface)
{
    const QColor lightWindow(0xEF, 0xEF, 0xEF);
    const QColor darkWindow(0x1E, 0x1E, 0x1E);
    const struct
    {
        // The cases cover both outcomes of each flag: on the tint the text is either the meeting's
        // colour or a replacement, and on the full colour either white or another colour.
        const char *hex;
        QColor surface;
        // The colours as the card's look has them, where they read.
        bool colourReadsOnTint;
        bool whiteReadsOnColour;
    } cases[] = {
        {"#1D4ED8", lightWindow, true, true},   // deep blue: nothing to change
        {"#5CC2C6", lightWindow, false, false}, // the application's light teal
        {"#5856D6", darkWindow, false, true},   // purple in the dark
        {"#FF9500", darkWindow, true, false},   // orange in the dark
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.hex);
        const auto card = cardFor(backendMeet("Standup", onDay(9, 0), 900, c.hex));
        QSignalSpy looks(card.get(), &MeetDetailPopoverController::lookChanged);
        card->setSurfaceColor(c.surface);
        // Each surface change emits lookChanged once.
        EXPECT_EQ(looks.count(), 1);
        EXPECT_NEAR(card->backgroundColor().alphaF(), 0.15, 0.001);
        // The background is a 0.15-alpha tint, so contrast is measured against that tint laid over
        // the surface.
        const QColor tint = Color::composited(card->backgroundColor(), c.surface);
        EXPECT_GE(Color::contrastRatio(card->textColor(), tint), Color::readableContrast) << qPrintable(card->textColor().name());
        EXPECT_EQ(card->textColor() == card->color(), c.colourReadsOnTint);

        card->showDetail();
        card->showDetail(); // opens, never toggles
        EXPECT_TRUE(card->isShowingDetail());
        // With the detail open the background is the full colour, and the text must read on it.
        EXPECT_EQ(card->backgroundColor(), card->color());
        EXPECT_GE(Color::contrastRatio(card->textColor(), card->color()), Color::readableContrast)
            << qPrintable(card->textColor().name());
        EXPECT_EQ(card->textColor() == QColor(Qt::white), c.whiteReadsOnColour);
        card->dismissDetail();
        // After dismissing, the text again reads on the tint.
        EXPECT_GE(Color::contrastRatio(card->textColor(), tint), Color::readableContrast);
    }

    const auto card = cardFor(backendMeet("Standup", onDay(9, 0), 900));
    for (const char *bad : {"#FF950", "orange", "", "#GG9500"}) {
        card->setMeet(backendMeet("Standup", onDay(9, 0), 900, bad));
        // Malformed or empty colours fall back to the accent colour.
        EXPECT_EQ(card->color(), Color::accent()) << bad;
    }
}

TEST(DailyEventCardControllerTest, editAndDeleteCloseTheDetailBeforeHandingTheMeetingOn)
{
    const MeetEntity meet = backendMeet("Standup", onDay(9, 0), 900);
    const auto card = cardFor(meet);
    std::vector<std::pair<bool, MeetEntity>> calls; // detail still open?, meeting
    // Records whether the detail was still open at the moment each signal fired.
    auto record = [&](const QVariant &given) { calls.emplace_back(card->isShowingDetail(), given.value<MeetEntity>()); };
    QObject::connect(card.get(), &MeetDetailPopoverController::editRequested, record);
    QObject::connect(card.get(), &MeetDetailPopoverController::deleteRequested, record);
    card->showDetail();
    card->requestEdit();
    card->showDetail();
    card->requestDelete();
    ASSERT_EQ(calls.size(), 2u);
    for (const auto &[open, given] : calls) {
        // The detail is already closed when each request is handed on.
        EXPECT_FALSE(open);
        EXPECT_EQ(given, meet);
    }
}

class DailyEventCardAlarmTest : public testing::Test
{
protected:
    // Fixed at 8:00, so the 9, 10 and 11 o'clock meetings all lie ahead.
    AppClock::Override clock{onDay(8, 0)};
    tollis::test::AlarmEngineForTests engine;
};

TEST_F(DailyEventCardAlarmTest, oneScheduleChangeUpdatesEveryCard)
{
    const QList<MeetEntity> meets = {backendMeet("A", onDay(9, 0)), backendMeet("B", onDay(10, 0)),
                                     backendMeet("C", onDay(11, 0))};
    std::vector<std::unique_ptr<DailyEventCardController>> cards;
    for (const MeetEntity &meet : meets)
        cards.push_back(cardFor(meet));
    for (const auto &card : cards) {
        ASSERT_TRUE(settled(*card));
        EXPECT_EQ(card->alarmSymbol(), QStringLiteral("alarm"));
    }

    // Armed elsewhere, without a post: the cards keep what they read.
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(meets[0]));
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(meets[2]));
    // Waits for the background work to end, so the unchanged state below is not read early.
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    for (const auto &card : cards)
        EXPECT_FALSE(card->isAlarmSet());

    // A single post makes all three cards re-read.
    NotificationCenter::instance()->post(NotificationCenter::alarmScheduleDidChange);
    for (const auto &card : cards)
        ASSERT_TRUE(settled(*card));
    EXPECT_EQ(cards[0]->alarmSymbol(), QStringLiteral("alarm.fill"));
    EXPECT_EQ(cards[1]->alarmSymbol(), QStringLiteral("alarm"));
    EXPECT_EQ(cards[2]->alarmSymbol(), QStringLiteral("alarm.fill"));

    // Cancelled and posted twice in a row: the latest read stands.
    MeetAlarmUtil::cancelAlarm(meets[0]);
    NotificationCenter::instance()->post(NotificationCenter::alarmScheduleDidChange);
    // Two posts start two reads; the final state matches the later one.
    NotificationCenter::instance()->post(NotificationCenter::alarmScheduleDidChange);
    ASSERT_TRUE(settled(*cards[0]));
    EXPECT_FALSE(cards[0]->isAlarmSet());
}

TEST_F(DailyEventCardAlarmTest, theDetailsOwnAlarmButtonReachesTheCardWhenTheDetailCloses)
{
    const MeetEntity meet = backendMeet("Standup", onDay(9, 0));
    const auto card = cardFor(meet);
    ASSERT_TRUE(settled(*card));
    QSignalSpy posts(NotificationCenter::instance(), &NotificationCenter::posted);

    card->showDetail();
    MeetDetailViewModel detail;
    detail.setMeet(meet);
    ASSERT_TRUE(waitUntil([&] { return detail.isLoaded(); }));
    detail.toggleAlarm();
    ASSERT_TRUE(waitUntil([&] { return !detail.isTogglingAlarm(); }));
    ASSERT_TRUE(detail.isAlarmSet());
    // The detail's own toggle posts nothing the card hears, so the card still holds its old read.
    EXPECT_FALSE(card->isAlarmSet()) << "nothing told the card yet";

    // Closing the detail starts a fresh read, without any notification being posted.
    card->dismissDetail();
    ASSERT_TRUE(settled(*card));
    EXPECT_TRUE(card->isAlarmSet());
    EXPECT_EQ(card->alarmSymbol(), QStringLiteral("alarm.fill"));
    EXPECT_EQ(posts.count(), 0) << "no notification was needed";
}

TEST_F(DailyEventCardAlarmTest, aCardGoneBeforeItsReadEndsIsLeftAlone)
{
    const MeetEntity meet = backendMeet("Standup", onDay(9, 0));
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(meet));
    auto card = cardFor(meet);
    EXPECT_TRUE(card->isReadingAlarm());
    // The card is destroyed while its read is still running.
    card.reset();
    // The read's end comes to a card that is gone; nothing happens.
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());

    // Another meeting in the same card starts from "not armed".
    card = cardFor(meet);
    ASSERT_TRUE(settled(*card));
    EXPECT_TRUE(card->isAlarmSet());
    card->setMeet(backendMeet("Other", onDay(10, 0)));
    // Changing the meeting clears the state at once, before the new read ends.
    EXPECT_FALSE(card->isAlarmSet());
    ASSERT_TRUE(settled(*card));
    EXPECT_FALSE(card->isAlarmSet());
}
