/*
 * Tests the alarm delegate end to end and in isolation. The first test wires a private session
 * bus, a recording notification service, a center with a controllable clock, the delegate, the
 * application's activation and a test agent. It then arms a voice alarm, moves the clock to its
 * start and follows delivery and click through to the openMeetFromAlarm post. The second test
 * feeds didReceive several shapes of user info directly, and the last checks payload equality.
 */
#include "MeetAlarmNavigationPayload.h"
#include "MeetAlarmNotificationDelegate.h"
#include "MeetAlarmUtil.h"

#include "Defaults/Defaults.h"
#include "NotificationTestBus.h"
#include "Notifications/NotificationCenter.h"
#include "TestAlarmAgent.h"
#include "TestEnvironment.h"
#include "UserNotifications/ApplicationActivation.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>


using namespace tollis::platform;
using tollis::app::MeetAlarmNavigationPayload;
using tollis::app::MeetAlarmNotificationDelegate;
using tollis::app::MeetAlarmUtil;
using tollis::meetings::MeetEntity;
using tollis::meetings::MeetSource;
using tollis::agent::AlarmAgent;
using tollis::test::RecordingNotificationService;
using tollis::test::TestAlarmAgent;
using tollis::test::waitUntil;

namespace {

QDateTime at(int hour, int minute, int second = 0, int ms = 0)
{
    // A fixed UTC day keeps results independent of the local time zone and the current date.
    return QDateTime(QDate(2030, 1, 7), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// Collects the openMeetFromAlarm posts the main thread sees.
struct OpenMeetRecorder
{
    OpenMeetRecorder()
    {
        // `context` ties the observation to this recorder, so it ends when the recorder is
        // destroyed.
        NotificationCenter::instance()->observe(NotificationCenter::openMeetFromAlarm, &context,
                                                [this](const QVariant &object) { objects.append(object); });
    }
    QObject context;
    QVariantList objects;
};

// The whole way: armed here, delivered by the agent, clicked, and opened in
// the application through its activation.
TEST(MeetAlarmNotificationDelegate, AnAlarmGoesOffThroughTheAgentAndItsClickOpensTheMeeting)
{
    ASSERT_TRUE(tollis::test::usePrivateSessionBus());
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    QDateTime clock = at(8, 0);
    UserNotificationCenter::Options options;
    // Captured by reference, so assigning `clock` later moves the time that both the center and
    // the agent see.
    options.clock = [&clock] { return clock; };
    auto center = std::make_shared<UserNotificationCenter>(options);
    UserNotificationCenter::setCurrent(center);
    // Comes after setCurrent, because install registers with the current center.
    MeetAlarmNotificationDelegate::install();
    ApplicationActivation activation(center);
    ASSERT_TRUE(activation.registerOnSessionBus());
    TestAlarmAgent agent([&clock] { return clock; });
    ASSERT_TRUE(agent.isRunning());
    int shown = 0;
    QObject::connect(&agent.agent(), &AlarmAgent::notificationShown, &agent.agent(),
                     [&shown](const QString &, uint) { ++shown; });
    OpenMeetRecorder opened;

    // Voice mode makes setAlarm render a spoken WAV named from the meeting's identifier.
    Defaults::standard().setString("meetAlarmMode", "voice");
    Defaults::standard().setString("meetAlarmVoiceLanguage", "english");
    MeetEntity meet;
    meet.metName = "Team sync";
    // The 700 ms fraction is dropped by the trigger but must survive in the payload.
    meet.metDate = at(9, 0, 30, 700);
    meet.metSource = MeetSource::backend;
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(meet));
    const QString wav = UserNotificationCenter::soundsDirectory() + "/meet-alarm-" + MeetAlarmUtil::alarmIdentifier(meet)
        + ".wav";
    // More than 44 bytes, the size of a bare WAV header, means some audio was rendered.
    EXPECT_GT(QFileInfo(wav).size(), 44);

    // The clock moves to the whole second, the moment the trigger fires.
    clock = at(9, 0, 30);
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1 && shown == 1; }));
    const auto call = service.calls().at(0);
    EXPECT_EQ(call.summary, "Team sync");
    EXPECT_EQ(call.body, qtTrId("meet-alarm-notification-body"));
    ASSERT_GE(call.actions.size(), 2);
    EXPECT_EQ(call.actions.at(0), "default");
    // The agent plays the WAV itself, so the notification asks the service not to play a sound.
    EXPECT_EQ(call.hints.value("suppress-sound"), QVariant(true));
    EXPECT_EQ(agent.playedSounds(), QStringList{wav});
    // Going off does not disarm.
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSetSync(meet));

    // A click on a notification the agent never sent posts nothing; the
    // real click posts the meeting's name and exact start.
    service.click(call.id + 7);
    // call.id + 7 is an id the agent never issued.
    service.click(call.id);
    // The stray click came first and was handled first; the real one's
    // work is done once the service's signals are all handled.
    ASSERT_TRUE(waitUntil([&] { return !opened.objects.isEmpty(); }));
    // Flushing makes sure the stray click has been handled too, so a count of one shows that it
    // posted nothing.
    service.flushSignals();
    EXPECT_EQ(opened.objects.size(), 1);
    ASSERT_EQ(opened.objects.at(0).metaType(), QMetaType::fromType<MeetAlarmNavigationPayload>());
    EXPECT_EQ(opened.objects.at(0).value<MeetAlarmNavigationPayload>(),
              (MeetAlarmNavigationPayload{"Team sync", at(9, 0, 30, 700)}));

    // Unhooks the delegate and clears the current center so later tests start without them.
    center->setDelegate(nullptr);
    UserNotificationCenter::setCurrent(nullptr);
}

TEST(MeetAlarmNotificationDelegate, UserInfoWithoutANameAndANumericDatePostsNothingButCompletes)
{
    UserNotificationCenter center(UserNotificationCenter::Options{});
    OpenMeetRecorder opened;
    struct Case
    {
        const char *name;
        QJsonObject userInfo;
        bool posts;
    };
    // 1893920400.25 s is 1893920400250 ms, well under the 1e12-second limit.
    const Case cases[] = {
        {"name and date", {{"metName", "Review"}, {"metDate", 1893920400.25}}, true},
        {"no date", {{"metName", "Review"}}, false},
        {"date as text", {{"metName", "Review"}, {"metDate", "1893920400"}}, false},
        {"name not text", {{"metName", 5}, {"metDate", 1893920400.0}}, false},
        {"nothing", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        opened.objects.clear();
        NotificationResponse response;
        response.notification.request.content.userInfo = c.userInfo;
        response.actionIdentifier = NotificationResponse::defaultActionIdentifier;
        int completed = 0;
        // The handler checks the post from inside the completion, showing that the post came first
        // and synchronously on this thread.
        MeetAlarmNotificationDelegate::shared().didReceive(center, response, [&] {
            // Observers on this thread have already seen the post.
            EXPECT_EQ(opened.objects.size(), c.posts ? 1 : 0);
            ++completed;
        });
        EXPECT_EQ(completed, 1);
    }
    // An empty delivered notification shows that the options don't depend on its contents.
    const auto options = MeetAlarmNotificationDelegate::shared().willPresent(center, {});
    EXPECT_TRUE(options.banner);
    EXPECT_TRUE(options.sound);
}

TEST(MeetAlarmNavigationPayload, EqualWhenNameAndMomentAreEqual)
{
    EXPECT_EQ((MeetAlarmNavigationPayload{"Review", at(9, 0)}), (MeetAlarmNavigationPayload{"Review", at(9, 0)}));
    // A single second's difference is enough to make two payloads unequal.
    EXPECT_NE((MeetAlarmNavigationPayload{"Review", at(9, 0)}), (MeetAlarmNavigationPayload{"Review", at(9, 0, 1)}));
}

} // namespace
