// The agent as the program the bus starts: killed, restarted, raced, and
// started by the application where activation is not installed.
#include "TestAlarmAgent.h"

#include "NotificationTestBus.h"
#include "TestEnvironment.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <csignal>

using namespace tollis::platform;
using tollis::test::ActivatableTestAgent;
using tollis::test::RecordingNotificationService;
using tollis::test::waitUntil;
namespace protocol = tollis::platform::notificationagent;

namespace {

QDateTime utc(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2030, 1, 7), QTime(hour, minute, second), QTimeZone::utc());
}

NotificationRequest calendarRequest(const QString &identifier, const QDateTime &moment)
{
    NotificationContent content{identifier, "Starting now", NotificationSound::defaultSound(), {}};
    return {identifier, content, CalendarNotificationTrigger::matching(moment)};
}

bool agentRuns()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(protocol::agentService).value();
}

QStringList summaries(const RecordingNotificationService &service)
{
    QStringList result;
    for (const auto &call : service.calls())
        result << call.summary;
    return result;
}

class AlarmAgentProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tollis::test::usePrivateSessionBus());
        service = std::make_unique<RecordingNotificationService>();
        ASSERT_TRUE(service->isRegistered());
    }

    std::unique_ptr<RecordingNotificationService> service;
};

// The application runs throughout (its center is alive), and still each
// alarm is shown once: only the agent delivers.
TEST_F(AlarmAgentProcessTest, AKilledAgentsOverdueAlarmGoesOffAtTheNextStartAndTheOthersAtTheirMoments)
{
    ActivatableTestAgent agent(utc(8, 0));
    ASSERT_TRUE(agent.isInstalled());
    UserNotificationCenter center;
    ASSERT_EQ(center.add(calendarRequest("NINE", utc(9, 0))), std::nullopt);
    ASSERT_EQ(center.add(calendarRequest("TEN", utc(10, 0))), std::nullopt);
    // Adding woke it: the bus started it.
    ASSERT_TRUE(waitUntil([] { return agentRuns(); }, 30000));

    ASSERT_TRUE(tollis::test::stopBusNameOwner(protocol::agentService, SIGKILL));
    agent.setClock(utc(9, 30));
    EXPECT_FALSE(waitUntil([&] { return !service->calls().isEmpty(); }, 300));

    // The application's next start wakes it again.
    center.wakeAgentIfPending();
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 1; }, 30000));
    EXPECT_EQ(summaries(*service), QStringList{"NINE"});
    EXPECT_FALSE(waitUntil([&] { return service->calls().size() > 1; }, 300));

    agent.setClock(utc(10, 0));
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 2; }));
    EXPECT_EQ(summaries(*service), (QStringList{"NINE", "TEN"}));
    // The agent plays the sound just after it asked the service to show it.
    EXPECT_TRUE(waitUntil([&] { return agent.playedSounds().size() == 2; }));
    EXPECT_FALSE(waitUntil([&] { return service->calls().size() > 2; }, 300));
    EXPECT_TRUE(center.pendingNotificationRequests().isEmpty());
}

TEST_F(AlarmAgentProcessTest, TwoAgentsStartingAtOnceDeliverEachAlarmOnce)
{
    ActivatableTestAgent agent(utc(9, 0));
    ASSERT_TRUE(agent.uninstall()); // this test starts them itself
    {
        UserNotificationCenter center;
        ASSERT_EQ(center.add(calendarRequest("DUE", utc(8, 59))), std::nullopt);
        ASSERT_EQ(center.add(calendarRequest("LATER", utc(9, 1))), std::nullopt);
    }
    QProcess first, second;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(ActivatableTestAgent::program());
    second.start(ActivatableTestAgent::program());
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(second.waitForStarted());

    // One gives way and leaves; the other delivers.
    ASSERT_TRUE(waitUntil([&] { return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning; },
                          30000));
    QProcess &loser = first.state() == QProcess::NotRunning ? first : second;
    EXPECT_EQ(loser.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(loser.exitCode(), 0);
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 1; }));
    agent.setClock(utc(9, 1));
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 2; }));
    EXPECT_FALSE(waitUntil([&] { return service->calls().size() > 2; }, 300));
    EXPECT_EQ(summaries(*service), (QStringList{"DUE", "LATER"}));

    QProcess &winner = &loser == &first ? second : first;
    winner.terminate();
    EXPECT_TRUE(winner.waitForFinished());
}

// Run from its build folder, the application finds no activation file: it
// starts the agent itself.
TEST_F(AlarmAgentProcessTest, WithoutActivationTheApplicationStartsTheAgentItself)
{
    ActivatableTestAgent agent(utc(9, 0));
    ASSERT_TRUE(agent.uninstall());
    UserNotificationCenter center;
    center.setAgentProgram(ActivatableTestAgent::program());
    ASSERT_EQ(center.add(calendarRequest("DUE", utc(9, 0))), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 1; }, 30000));
    EXPECT_TRUE(agentRuns());
    // A second wake finds it running and starts no other.
    ASSERT_EQ(center.add(calendarRequest("LATER", utc(9, 5))), std::nullopt);
    agent.setClock(utc(9, 5));
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 2; }));
    EXPECT_FALSE(waitUntil([&] { return service->calls().size() > 2; }, 300));
}

} // namespace
