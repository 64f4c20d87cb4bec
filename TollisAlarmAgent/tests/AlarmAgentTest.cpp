// The agent inside the test process, with the application's side (its
// user-notification center and its activation over D-Bus) beside it, as
// they meet on the session bus.
#include "AlarmAgent.h"
#include "TestAlarmAgent.h"

#include "NotificationTestBus.h"
#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"
#include "TestEnvironment.h"
#include "UserNotifications/ApplicationActivation.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenter.h"
#include "UserNotifications/UserNotificationCenterDelegate.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QTimer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <mutex>

using namespace tollis::platform;
using tollis::agent::AlarmAgent;
using tollis::agent::AlarmAgentOptions;
using tollis::test::RecordingNotificationService;
using tollis::test::TestAlarmAgent;
using tollis::test::waitUntil;
namespace protocol = tollis::platform::notificationagent;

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

struct Clock
{
    QDateTime load() const
    {
        std::lock_guard lock(mutex);
        return value;
    }
    void store(const QDateTime &v)
    {
        std::lock_guard lock(mutex);
        value = v;
    }
    mutable std::mutex mutex;
    QDateTime value = utc(8, 0);
};

class AlarmAgentTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(tollis::test::usePrivateSessionBus()); }

    std::unique_ptr<UserNotificationCenter> makeCenter()
    {
        UserNotificationCenter::Options options;
        options.clock = [this] { return clock.load(); };
        return std::make_unique<UserNotificationCenter>(options);
    }
    std::unique_ptr<TestAlarmAgent> startAgent()
    {
        return std::make_unique<TestAlarmAgent>([this] {
            ++agentLooks;
            return clock.load();
        });
    }

    // The agent has looked at the clock since now and what that look sent
    // the service has reached it: the agent reads the clock once a look,
    // on this thread, and calls the service at once on this process's
    // connection.
    bool agentLookedAgain()
    {
        const int looks = agentLooks;
        return waitUntil([&] { return agentLooks > looks; }) && RecordingNotificationService::roundTrip();
    }

    Clock clock;
    int agentLooks = 0;
};

TEST_F(AlarmAgentTest, DeliversAtItsMomentWithItsSoundAndAClickReachesTheApplicationsDelegate)
{
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    // The application: its center, its delegate and its activation.
    auto center = std::shared_ptr<UserNotificationCenter>(makeCenter());
    RecordingDelegate delegate;
    center->setDelegate(&delegate);
    ApplicationActivation activation(center);
    ASSERT_TRUE(activation.registerOnSessionBus());
    int activations = 0;
    QObject::connect(&activation, &ApplicationActivation::activationRequested, &activation, [&] { ++activations; });

    auto agent = startAgent();
    ASSERT_TRUE(agent->isRunning());
    QList<uint> shown;
    QObject::connect(&agent->agent(), &AlarmAgent::notificationShown, &agent->agent(),
                     [&shown](const QString &, uint id) { shown.append(id); });

    ASSERT_TRUE(Paths::ensureDirectory(UserNotificationCenter::soundsDirectory()));
    const QString soundPath = UserNotificationCenter::soundsDirectory() + "/meet-alarm-A.wav";
    ASSERT_TRUE(AtomicFile::write(soundPath, "RIFF"));
    NotificationRequest request = calendarRequest("A", utc(9, 0));
    request.content.sound = NotificationSound::named("meet-alarm-A.wav");
    request.content.userInfo = {{"metName", "Team sync"}, {"metDate", 1893920400.7}};
    ASSERT_EQ(center->add(request), std::nullopt);

    // The clock jumps as after a suspend; the bounded timer notices it.
    clock.store(utc(8, 59, 59));
    ASSERT_TRUE(agentLookedAgain());
    EXPECT_TRUE(service.calls().isEmpty()) << "not before its moment";
    clock.store(utc(9, 0));
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1 && shown.size() == 1; }));

    const auto call = service.calls().at(0);
    EXPECT_EQ(shown.at(0), call.id);
    EXPECT_EQ(call.appName, "Tollis");
    EXPECT_EQ(call.summary, "Team sync");
    EXPECT_EQ(call.body, "Starting now");
    ASSERT_GE(call.actions.size(), 2);
    EXPECT_EQ(call.actions.at(0), "default");
    EXPECT_EQ(call.hints.value("suppress-sound"), QVariant(true));
    EXPECT_EQ(call.hints.value("desktop-entry"), QVariant(QString("app.tollis.Tollis")));
    EXPECT_EQ(agent->playedSounds(), QStringList{soundPath});
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());

    // A click on an id the agent never sent, and a click on ours sent by a
    // peer that does not own the service, reach nobody; then a real click.
    service.click(call.id + 1);
    RecordingNotificationService::clickFromAnotherPeer(call.id);
    service.click(call.id);
    // The other clicks reached the agent first, and any answer of its to
    // them would have reached the delegate first too; a second answer to
    // the real click would have come by the time the service's signals
    // are all handled.
    ASSERT_TRUE(waitUntil([&] { return !delegate.responses.isEmpty(); }));
    service.flushSignals();
    ASSERT_EQ(delegate.responses.size(), 1);
    EXPECT_EQ(activations, 1);
    const NotificationResponse &response = delegate.responses.at(0);
    EXPECT_EQ(response.actionIdentifier, NotificationResponse::defaultActionIdentifier);
    EXPECT_EQ(response.notification.request.identifier, "A");
    EXPECT_EQ(response.notification.request.content.userInfo.value("metName").toString(), "Team sync");
    EXPECT_DOUBLE_EQ(response.notification.request.content.userInfo.value("metDate").toDouble(), 1893920400.7);

    // Once the service closed it, a late click is no longer ours.
    service.close(call.id);
    service.click(call.id);
    service.flushSignals();
    EXPECT_EQ(delegate.responses.size(), 1);
}

TEST_F(AlarmAgentTest, AfterTheServiceRestartsItsOldIdsAreNotOurs)
{
    auto center = std::shared_ptr<UserNotificationCenter>(makeCenter());
    RecordingDelegate delegate;
    center->setDelegate(&delegate);
    ApplicationActivation activation(center);
    ASSERT_TRUE(activation.registerOnSessionBus());
    auto agent = startAgent();
    QList<uint> shown;
    QObject::connect(&agent->agent(), &AlarmAgent::notificationShown, &agent->agent(),
                     [&shown](const QString &, uint id) { shown.append(id); });
    {
        RecordingNotificationService first;
        ASSERT_TRUE(first.isRegistered());
        ASSERT_EQ(center->add(calendarRequest("A", clock.load())), std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return shown.size() == 1; }));
    }
    // The new service counts from the start again, so the same id now names
    // another application's notification.
    RecordingNotificationService second;
    ASSERT_TRUE(second.isRegistered());
    second.click(shown.at(0));
    second.flushSignals();
    EXPECT_TRUE(delegate.responses.isEmpty());
}

TEST_F(AlarmAgentTest, WhatFellDueWhileNoAgentRanGoesOffAtItsStartAndTheRestStaysPending)
{
    {
        auto center = makeCenter();
        NotificationRequest late = calendarRequest("LATE", utc(11, 0));
        late.content.sound = NotificationSound::named("tollis-alarm-sound-hero.oga");
        late.content.userInfo = {{"metName", "Review"}, {"metDate", 1893927600.25}};
        ASSERT_EQ(center->add(calendarRequest("EARLY", utc(9, 0))), std::nullopt);
        ASSERT_EQ(center->add(late), std::nullopt);
    }
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    clock.store(utc(10, 0));
    auto agent = startAgent();
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    EXPECT_EQ(service.calls().at(0).summary, "Team sync");

    // Once the service answered, the shown one leaves the file.
    ASSERT_TRUE(waitUntil([&] { return makeCenter()->pendingNotificationRequests().size() == 1; }));
    const auto pending = makeCenter()->pendingNotificationRequests();
    const NotificationRequest &late = pending.at(0).request;
    EXPECT_EQ(late.identifier, "LATE");
    EXPECT_EQ(pending.at(0).nextTriggerDate, utc(11, 0));
    EXPECT_EQ(late.content.sound, NotificationSound::named("tollis-alarm-sound-hero.oga"));
    EXPECT_TRUE(late.content.userInfo.value("metName").isString());
    EXPECT_DOUBLE_EQ(late.content.userInfo.value("metDate").toDouble(), 1893927600.25);
}

TEST_F(AlarmAgentTest, WithoutANotificationServiceDueAlarmsWaitForOne)
{
    auto center = makeCenter();
    auto agent = startAgent();
    const int looks = agentLooks;
    ASSERT_EQ(center->add(calendarRequest("A", utc(8, 0))), std::nullopt);
    // Due now, but nobody can show it: it stays pending. The agent has
    // looked since, and the bus has answered whatever it asked meanwhile
    // (it answers a connection's calls in the order they came).
    ASSERT_TRUE(waitUntil([&] { return agentLooks > looks; }));
    ASSERT_EQ(QDBusConnection::sessionBus()
                  .call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetId"))
                  .type(),
              QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
    EXPECT_FALSE(center->pendingNotificationRequests().isEmpty());
    EXPECT_TRUE(agent->playedSounds().isEmpty());

    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return center->pendingNotificationRequests().isEmpty(); }));
    EXPECT_EQ(agent->playedSounds().size(), 1);
}

TEST_F(AlarmAgentTest, OneAgentPerUserAndItLeavesOnceNothingIsPendingOrOnScreen)
{
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    auto center = makeCenter();
    ASSERT_EQ(center->add(calendarRequest("A", utc(9, 0))), std::nullopt);

    auto sounds = std::make_shared<tollis::test::RecordingSoundPlayer>();
    AlarmAgentOptions options;
    int looks = 0;
    options.clock = [this, &looks] {
        ++looks;
        return clock.load();
    };
    options.soundPlayer = sounds;
    options.maxTimerInterval = std::chrono::milliseconds(20);
    options.idleExitDelay = std::chrono::milliseconds(50);
    options.singleInstanceWait = std::chrono::milliseconds(0);
    AlarmAgent agent(options);
    ASSERT_EQ(agent.start(), AlarmAgent::StartResult::Started);
    bool finished = false;
    QObject::connect(&agent, &AlarmAgent::finished, &agent, [&finished] { finished = true; });
    // A second agent gives way, whichever bus it is on.
    EXPECT_EQ(AlarmAgent(options).start(), AlarmAgent::StartResult::AnotherAgentRuns);
    // The agent has looked since now, and had it found itself idle, the
    // idle delay it started then has run out: a timer of twice that delay
    // started after the look fires after it.
    const auto idleDelayPassedAfterALook = [&] {
        const int before = looks;
        if (!waitUntil([&] { return looks > before; }))
            return false;
        QTimer fence;
        fence.setSingleShot(true);
        fence.setTimerType(Qt::PreciseTimer);
        fence.start(2 * *options.idleExitDelay);
        return waitUntil([&] { return !fence.isActive(); });
    };

    // Something pending: it stays.
    ASSERT_TRUE(idleDelayPassedAfterALook());
    EXPECT_FALSE(finished);
    clock.store(utc(9, 0));
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    // On screen, it may still be clicked: it stays.
    ASSERT_TRUE(idleDelayPassedAfterALook());
    EXPECT_FALSE(finished);
    service.close(service.calls().at(0).id);
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(protocol::agentService).value());
    // Gone, it leaves room for the next one.
    EXPECT_EQ(AlarmAgent(options).start(), AlarmAgent::StartResult::Started);
}

// Only the alarm agent may open a notification in the application, and only
// with its own two texts; anything else still brings the window forward.
TEST_F(AlarmAgentTest, TheApplicationOpensOnlyTheAgentsWellFormedAction)
{
    auto center = std::shared_ptr<UserNotificationCenter>(makeCenter());
    RecordingDelegate delegate;
    center->setDelegate(&delegate);
    ApplicationActivation activation(center);
    ASSERT_TRUE(activation.registerOnSessionBus());
    int activations = 0;
    QObject::connect(&activation, &ApplicationActivation::activationRequested, &activation, [&] { ++activations; });

    // Calls come from a connection of their own, which owns the agent's
    // name when the case says so.
    const QString peer = QStringLiteral("activation-peer");
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, peer);
    ASSERT_TRUE(bus.isConnected());
    const auto activate = [&](const QString &action, const QVariantList &parameter) {
        QDBusMessage call = QDBusMessage::createMethodCall(protocol::applicationService, protocol::applicationPath,
                                                           protocol::applicationInterface,
                                                           QStringLiteral("ActivateAction"));
        call << action << QVariant::fromValue(parameter) << QVariantMap{};
        // Answered on this thread's loop: call without blocking it.
        auto pending = bus.asyncCall(call);
        EXPECT_TRUE(waitUntil([&] { return pending.isFinished(); }));
        return pending.isError() ? pending.error().message() : QString();
    };
    const QString userInfo = QStringLiteral(R"({"metName":"Review","metDate":1893920400.25})");
    struct Case
    {
        const char *name;
        bool asAgent;
        QString action;
        QVariantList parameter;
        bool opens;
    };
    const Case cases[] = {
        {"not the agent", false, protocol::openNotificationAction, {"A", userInfo}, false},
        {"another action", true, "quit", {"A", userInfo}, false},
        {"one parameter", true, protocol::openNotificationAction, {userInfo}, false},
        {"a number for the identifier", true, protocol::openNotificationAction, {7, userInfo}, false},
        {"user info that is not JSON", true, protocol::openNotificationAction, {"A", "{metName"}, false},
        {"user info that is a list", true, protocol::openNotificationAction, {"A", "[1]"}, false},
        {"the agent's own", true, protocol::openNotificationAction, {"A", userInfo}, true},
    };
    int expectedActivations = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asAgent) {
            ASSERT_TRUE(bus.registerService(protocol::agentService));
        }
        delegate.responses.clear();
        EXPECT_EQ(activate(c.action, c.parameter), QString());
        EXPECT_EQ(activations, ++expectedActivations);
        ASSERT_EQ(delegate.responses.size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(delegate.responses.at(0).notification.request.identifier, "A");
            EXPECT_EQ(delegate.responses.at(0).notification.request.content.userInfo.value("metName").toString(),
                      "Review");
        }
        bus.unregisterService(protocol::agentService);
    }
    QDBusConnection::disconnectFromBus(peer);
}

TEST_F(AlarmAgentTest, RealPlaybackWithoutASoundDeviceStillDelivers)
{
    RecordingNotificationService service;
    ASSERT_TRUE(service.isRegistered());
    UserNotificationCenter center; // the wall clock
    AlarmAgentOptions options;     // the wall clock and QtMultimedia playback
    options.singleInstanceWait = std::chrono::milliseconds(0);
    AlarmAgent agent(options);
    ASSERT_EQ(agent.start(), AlarmAgent::StartResult::Started);
    NotificationRequest request{"SOON", {"Soon", "Body", NotificationSound::defaultSound(), {}},
                                TimeIntervalNotificationTrigger{0.2, {}}};
    const qint64 added = tollis::test::monotonicMs();
    ASSERT_EQ(center.add(request), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return service.calls().size() == 1; }));
    EXPECT_GE(service.calls().at(0).receivedAtMs - added, 150);
    EXPECT_TRUE(waitUntil([&] { return center.pendingNotificationRequests().isEmpty(); }));
}

} // namespace
