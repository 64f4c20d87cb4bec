// The agent as the program the bus starts: killed, restarted, raced,
// started by the application where activation is not installed, refused by
// the notification service, and meeting a file of another version.
#include "TestAlarmAgent.h"

#include "NotificationTestBus.h"
#include "Paths/AtomicFile.h"
#include "TestEnvironment.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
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

QByteArray fixture(const QString &name)
{
    return AtomicFile::read(QStringLiteral(TOLLIS_TEST_DATA_DIR "/") + name).value_or(QByteArray());
}

QByteArray storeFile()
{
    return AtomicFile::read(UserNotificationCenter::defaultStorePath()).value_or(QByteArray());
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

bool nothingPending()
{
    return UserNotificationCenter().pendingNotificationRequests().isEmpty();
}

class AlarmAgentProcessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tollis::test::usePrivateSessionBus());
        service.reset(); // one that counts this case alone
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
    // Nothing wakes an agent meanwhile, and nothing else delivers.
    EXPECT_FALSE(agentRuns());
    EXPECT_TRUE(service->calls().isEmpty());

    // The application's next start wakes it again.
    center.wakeAgentIfPending();
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 1; }, 30000));
    EXPECT_EQ(summaries(*service), QStringList{"NINE"});
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    EXPECT_EQ(service->calls().size(), 1);

    agent.setClock(utc(10, 0));
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 2; }));
    EXPECT_EQ(summaries(*service), (QStringList{"NINE", "TEN"}));
    // The agent plays the sound just after it asked the service to show it.
    EXPECT_TRUE(waitUntil([&] { return agent.playedSounds().size() == 2; }));
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    EXPECT_EQ(service->calls().size(), 2);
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
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    EXPECT_EQ(service->calls().size(), 2);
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
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    EXPECT_EQ(service->calls().size(), 2);
}

// A newer version armed CHIME with a sound kind this one does not know:
// the three it can read ring, and CHIME stays in the file as it was, for the
// newer agent.
TEST_F(AlarmAgentProcessTest, AnEntryItCannotReadStaysAsItWasWhileTheOthersRing)
{
    ActivatableTestAgent agent(utc(9, 0));
    ASSERT_TRUE(agent.isInstalled());
    const QByteArray unknown = fixture("unknown-entry.json").trimmed();
    const QByteArray file = fixture("three-due-and-one-unknown.json");
    ASSERT_TRUE(file.contains(unknown));
    ASSERT_TRUE(AtomicFile::write(UserNotificationCenter::defaultStorePath(), file));

    UserNotificationCenter().wakeAgentIfPending();
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 3; }, 30000));
    EXPECT_EQ(summaries(*service), (QStringList{"One", "Two", "Three"}));
    EXPECT_TRUE(waitUntil([&] { return agent.playedSounds().size() == 3; }));
    ASSERT_TRUE(waitUntil(nothingPending));
    EXPECT_TRUE(storeFile().contains(unknown));
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    EXPECT_EQ(service->calls().size(), 3);
    EXPECT_TRUE(QDir(QFileInfo(UserNotificationCenter::defaultStorePath()).path())
                    .entryList({"*.damaged-*"})
                    .isEmpty());
}

// An agent still running from before an upgrade finds the new version's
// file: it shows nothing, writes nothing, and leaves for the new agent.
TEST_F(AlarmAgentProcessTest, AFileOfANewerVersionIsLeftAsItWasAndTheAgentLeaves)
{
    ActivatableTestAgent agent(utc(9, 0));
    ASSERT_TRUE(agent.uninstall()); // started by hand, to see it end
    const QByteArray newer = fixture("newer-version.json");
    ASSERT_FALSE(newer.isEmpty());
    ASSERT_TRUE(AtomicFile::write(UserNotificationCenter::defaultStorePath(), newer));

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(ActivatableTestAgent::program());
    // Well before the idle delay (a minute) would end it.
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(storeFile(), newer);
    EXPECT_TRUE(service->calls().isEmpty());
    EXPECT_TRUE(agent.playedSounds().isEmpty());
}

// The request stays pending until the service takes it, and is asked for
// again a bounded number of times. Its sound plays once, with the first
// call, so the alarm rings on time and never twice.
TEST_F(AlarmAgentProcessTest, ARefusedAlarmIsAskedForAgainABoundedNumberOfTimesAndRingsOnce)
{
    ActivatableTestAgent agent(utc(9, 0));
    ASSERT_TRUE(agent.isInstalled());
    struct Case
    {
        const char *name;
        int refuse;
        int shown;
        int refusals; // the test agent gives up after four calls
    };
    const Case cases[] = {
        {"refused once", 1, 1, 1},
        {"refused every time", 100, 0, 4},
    };
    UserNotificationCenter center;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service.reset(); // one that counts this case alone
        service = std::make_unique<RecordingNotificationService>();
        ASSERT_TRUE(service->isRegistered());
        service->refuseNext(c.refuse);
        const qsizetype sounds = agent.playedSounds().size();

        ASSERT_EQ(center.add(calendarRequest(c.name, utc(9, 0))), std::nullopt);
        ASSERT_TRUE(waitUntil([&] { return service->refusals() == c.refusals; }, 30000));
        ASSERT_TRUE(waitUntil(nothingPending));
        EXPECT_EQ(service->calls().size(), c.shown);
        ASSERT_TRUE(tollis::test::runningAgentLooked());
        EXPECT_EQ(service->calls().size(), c.shown);
        EXPECT_EQ(service->refusals(), c.refusals);
        EXPECT_EQ(agent.playedSounds().size(), sounds + 1);
    }
}

// The agent is killed after the service showed the alarm but before its
// answer arrived. The request is still pending, yet the next agent must not
// show it a second time.
TEST_F(AlarmAgentProcessTest, AnAlarmShownJustBeforeTheAgentWasKilledIsNotShownAgain)
{
    ActivatableTestAgent agent(utc(9, 0));
    ASSERT_TRUE(agent.isInstalled());
    service->withholdAnswers(true);
    UserNotificationCenter center;
    ASSERT_EQ(center.add(calendarRequest("SHOWN", utc(9, 0))), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 1; }, 30000));
    EXPECT_EQ(center.pendingNotificationRequests().size(), 1);

    ASSERT_TRUE(tollis::test::stopBusNameOwner(protocol::agentService, SIGKILL));
    service->withholdAnswers(false);
    center.wakeAgentIfPending();
    ASSERT_TRUE(waitUntil(nothingPending, 30000));
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    EXPECT_EQ(service->calls().size(), 1);

    // Only that one: the next alarm goes off as usual.
    ASSERT_EQ(center.add(calendarRequest("NEXT", utc(9, 0))), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 2; }));
    EXPECT_EQ(summaries(*service), (QStringList{"SHOWN", "NEXT"}));
}

} // namespace
