#include "UserNotifications/NotificationSoundPlayer.h"
#include "UserNotifications/UserNotificationCenter.h"
#include "UserNotifications/UserNotificationCenterDelegate.h"

#include "NotificationTestBus.h"
#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <mutex>

using namespace tollis::platform;
using tollis::test::RecordingNotificationService;
using tollis::test::RecordingSoundPlayer;
using tollis::test::waitUntil;

namespace {

class RecordingDelegate final : public UserNotificationCenterDelegate
{
public:
    NotificationPresentationOptions willPresent(UserNotificationCenter &, const DeliveredNotification &) override
    {
        return {true, true};
    }
    void didReceive(UserNotificationCenter &, const NotificationResponse &response,
                    const std::function<void()> &completionHandler) override
    {
        responses.append(response);
        completionHandler();
    }
    QList<NotificationResponse> responses;
};

QDateTime utc(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2030, 1, 7), QTime(hour, minute, second), QTimeZone::utc());
}

NotificationRequest calendarRequest(const QString &identifier, const QDateTime &moment, const QString &title = "Team sync")
{
    NotificationContent content{title, "Starting now", NotificationSound::defaultSound(), {}};
    return {identifier, content, CalendarNotificationTrigger::matching(moment)};
}

class UserNotificationCenterTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(tollis::test::usePrivateSessionBus()); }

    std::unique_ptr<UserNotificationCenter> makeCenter()
    {
        UserNotificationCenter::Options options;
        options.clock = [this] { return clockNow; };
        options.soundPlayer = sounds;
        options.maxTimerInterval = std::chrono::milliseconds(20);
        return std::make_unique<UserNotificationCenter>(options);
    }

    QDateTime clockNow = utc(8, 0);
    std::shared_ptr<RecordingSoundPlayer> sounds = std::make_shared<RecordingSoundPlayer>();
};

TEST_F(UserNotificationCenterTest, DeliversAtItsMomentAndAnswersClicksOnlyOnItsOwnNotifications)
{
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    RecordingDelegate delegate;
    auto center = makeCenter();
    center->setDelegate(&delegate);
    QList<uint> shown;
    QObject::connect(center.get(), &UserNotificationCenter::notificationShown, center.get(),
                     [&shown](const QString &, uint id) { shown.append(id); });

    ASSERT_TRUE(Paths::ensureDirectory(UserNotificationCenter::soundsDirectory()));
    const QString soundPath = UserNotificationCenter::soundsDirectory() + "/meet-alarm-A.wav";
    ASSERT_TRUE(AtomicFile::write(soundPath, "RIFF"));
    NotificationRequest request = calendarRequest("A", utc(9, 0));
    request.content.sound = NotificationSound::named("meet-alarm-A.wav");
    request.content.userInfo = {{"metName", "Team sync"}, {"metDate", 1893920400.7}};
    ASSERT_EQ(center->add(request), std::nullopt);

    // The clock jumps as after a suspend; the bounded timer notices it.
    clockNow = utc(8, 59, 59);
    center->deliverDueRequests();
    EXPECT_TRUE(service.calls().isEmpty());
    clockNow = utc(9, 0);
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1 && shown.size() == 1; }));

    const auto call = service.calls().at(0);
    EXPECT_EQ(shown.at(0), call.id);
    EXPECT_EQ(call.appName, "Tollis");
    EXPECT_EQ(call.summary, "Team sync");
    EXPECT_EQ(call.body, "Starting now");
    ASSERT_GE(call.actions.size(), 2);
    EXPECT_EQ(call.actions.at(0), "default");
    EXPECT_EQ(call.hints.value("suppress-sound"), QVariant(true));
    EXPECT_EQ(sounds->played(), QStringList{soundPath});
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());

    // A click on an id this center never sent, and a click on ours sent by a
    // peer that does not own the service, reach nobody; then a real click.
    service.click(call.id + 1);
    RecordingNotificationService::clickFromAnotherPeer(call.id);
    service.click(call.id);
    ASSERT_TRUE(waitUntil([&] { return !delegate.responses.isEmpty(); }));
    ASSERT_FALSE(waitUntil([&] { return delegate.responses.size() > 1; }, 200));
    const NotificationResponse &response = delegate.responses.at(0);
    EXPECT_EQ(response.actionIdentifier, NotificationResponse::defaultActionIdentifier);
    EXPECT_EQ(response.notification.request.identifier, "A");
    EXPECT_EQ(response.notification.request.content.userInfo.value("metName").toString(), "Team sync");
    EXPECT_DOUBLE_EQ(response.notification.request.content.userInfo.value("metDate").toDouble(), 1893920400.7);

    // Once the service closed it, a late click is no longer ours.
    service.close(call.id);
    service.click(call.id);
    EXPECT_FALSE(waitUntil([&] { return delegate.responses.size() > 1; }, 200));
}

TEST_F(UserNotificationCenterTest, AfterTheServiceRestartsItsOldIdsAreNotOurs)
{
    RecordingDelegate delegate;
    auto center = makeCenter();
    center->setDelegate(&delegate);
    QList<uint> shown;
    QObject::connect(center.get(), &UserNotificationCenter::notificationShown, center.get(),
                     [&shown](const QString &, uint id) { shown.append(id); });
    {
        RecordingNotificationService first;
        ASSERT_TRUE(first.isRegistered());
        ASSERT_EQ(center->add(calendarRequest("A", clockNow)), std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    }
    // The new service counts from the start again, so the same id now names
    // another application's notification.
    RecordingNotificationService second;
    ASSERT_TRUE(second.isRegistered());
    second.click(shown.at(0));
    EXPECT_FALSE(waitUntil([&] { return !delegate.responses.isEmpty(); }, 300));
}

TEST_F(UserNotificationCenterTest, SameIdentifierReplacesAndPendingRequestsCanBeListedAndRemoved)
{
    auto center = makeCenter();
    ASSERT_EQ(center->add(calendarRequest("A", utc(9, 0))), std::nullopt);
    ASSERT_EQ(center->add({"B", {"Later", "", std::nullopt, {}}, TimeIntervalNotificationTrigger{90, {}}}), std::nullopt);
    ASSERT_EQ(center->add(calendarRequest("A", utc(9, 30), "Moved")), std::nullopt);

    auto pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending.at(0).request.identifier, "A");
    EXPECT_EQ(pending.at(0).request.content.title, "Moved");
    EXPECT_EQ(pending.at(0).nextTriggerDate, utc(9, 30));
    EXPECT_EQ(pending.at(1).nextTriggerDate, utc(8, 1, 30)); // added at 08:00:00, 90 s ahead

    EXPECT_TRUE(center->add(calendarRequest("", utc(9, 0))).has_value());
    NotificationRequest escaping = calendarRequest("C", utc(9, 0));
    escaping.content.sound = NotificationSound::named("../../elsewhere.wav");
    EXPECT_TRUE(center->add(escaping).has_value());
    EXPECT_TRUE(center->add({"D", {}, TimeIntervalNotificationTrigger{0, {}}}).has_value());

    center->removePendingNotificationRequests({"A", "unknown"});
    pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.at(0).request.identifier, "B");

    center->removeAllPendingNotificationRequests();
    center.reset();
    EXPECT_TRUE(makeCenter()->pendingNotificationRequests().isEmpty());
}

TEST_F(UserNotificationCenterTest, PendingRequestsSurviveARestartAndOverdueOnesGoOffAtStart)
{
    {
        auto center = makeCenter();
        NotificationRequest early = calendarRequest("EARLY", utc(9, 0));
        NotificationRequest late = calendarRequest("LATE", utc(11, 0));
        late.content.sound = NotificationSound::named("tollis-alarm-sound-hero.oga");
        late.content.userInfo = {{"metName", "Review"}, {"metDate", 1893927600.25}};
        ASSERT_EQ(center->add(early), std::nullopt);
        ASSERT_EQ(center->add(late), std::nullopt);
    }
    const QFileInfo file(UserNotificationCenter::defaultStorePath());
    ASSERT_TRUE(file.exists());
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // Nothing ran from 08:00 to 10:00: the 09:00 request goes off at start.
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    clockNow = utc(10, 0);
    auto center = makeCenter();
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    EXPECT_EQ(service.calls().at(0).summary, "Team sync");

    const auto pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    const NotificationRequest &late = pending.at(0).request;
    EXPECT_EQ(late.identifier, "LATE");
    EXPECT_EQ(pending.at(0).nextTriggerDate, utc(11, 0));
    EXPECT_EQ(late.content.sound, NotificationSound::named("tollis-alarm-sound-hero.oga"));
    EXPECT_TRUE(late.content.userInfo.value("metName").isString());
    EXPECT_DOUBLE_EQ(late.content.userInfo.value("metDate").toDouble(), 1893927600.25);
}

TEST_F(UserNotificationCenterTest, DamagedFileStartsEmptyAndIsKeptAside)
{
    const QString path = UserNotificationCenter::defaultStorePath();
    ASSERT_TRUE(AtomicFile::write(path, "{\"version\":1,\"pending\":[{\"identifier\":"));
    auto center = makeCenter();
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());

    const QStringList aside = QDir(QFileInfo(path).path()).entryList({"pending-notifications.json.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(AtomicFile::read(QFileInfo(path).path() + "/" + aside.at(0)).value_or(""),
              QByteArray("{\"version\":1,\"pending\":[{\"identifier\":"));

    ASSERT_EQ(center->add(calendarRequest("A", utc(9, 0))), std::nullopt);
    EXPECT_EQ(makeCenter()->pendingNotificationRequests().size(), 1);
}

TEST_F(UserNotificationCenterTest, AuthorisationAndAlertStyleFollowTheNotificationService)
{
    auto center = makeCenter();
    auto settings = center->notificationSettings();
    EXPECT_EQ(settings.authorizationStatus, NotificationAuthorizationStatus::NotDetermined);
    EXPECT_EQ(settings.alertStyle, NotificationAlertStyle::None);

    // No service on the bus: asking is refused.
    EXPECT_FALSE(center->requestAuthorization());
    settings = center->notificationSettings();
    EXPECT_EQ(settings.authorizationStatus, NotificationAuthorizationStatus::Denied);
    EXPECT_EQ(settings.alertStyle, NotificationAlertStyle::None);

    struct Case
    {
        const char *name;
        QStringList capabilities;
        NotificationAlertStyle style;
    };
    const Case cases[] = {
        {"actions and persistence", {"actions", "body", "persistence"}, NotificationAlertStyle::Alert},
        {"actions only", {"actions", "body"}, NotificationAlertStyle::Banner},
        {"shows only", {"body"}, NotificationAlertStyle::Banner},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingNotificationService service(c.capabilities);
        ASSERT_TRUE(service.isRegistered());
        EXPECT_TRUE(center->requestAuthorization());
        // The answer was recorded: a restarted center need not ask again.
        settings = makeCenter()->notificationSettings();
        EXPECT_EQ(settings.authorizationStatus, NotificationAuthorizationStatus::Authorized);
        EXPECT_EQ(settings.alertStyle, c.style);
    }
}

TEST_F(UserNotificationCenterTest, RealPlaybackWithoutASoundDeviceStillDelivers)
{
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    UserNotificationCenter center; // the wall clock and QtMultimedia playback
    NotificationRequest request{"SOON", {"Soon", "Body", NotificationSound::defaultSound(), {}},
                                TimeIntervalNotificationTrigger{0.2, {}}};
    const qint64 added = tollis::test::monotonicMs();
    ASSERT_EQ(center.add(request), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    EXPECT_GE(service.calls().at(0).receivedAtMs - added, 150);
    EXPECT_TRUE(center.pendingNotificationRequests().isEmpty());
}

TEST(CalendarNotificationTrigger, FollowsTheWallClockOfTheCurrentTimeZone)
{
    const QByteArray previous = qgetenv("TZ");
    const auto trigger = CalendarNotificationTrigger::matching(utc(9, 0, 30).addMSecs(700));
    EXPECT_EQ(trigger.time, QTime(9, 0, 30)); // the fraction is dropped
    EXPECT_EQ(trigger.nextTriggerDate(), utc(9, 0, 30));

    // The user moves to New York: 09:00:30 on their wall clock is now 14:00:30 UTC.
    qputenv("TZ", "America/New_York");
    tzset();
    EXPECT_EQ(trigger.nextTriggerDate(), utc(14, 0, 30));
    qputenv("TZ", previous);
    tzset();
}

} // namespace
