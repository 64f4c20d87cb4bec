// A click on an alarm delivered by the agent opens the application on the
// meeting: the bus starts a test build of the application (main.cpp as
// shipped) when none runs, and the running copy takes later clicks.
#include "NotificationTestBus.h"
#include "QtPrinting.h"
#include "TestAlarmAgent.h"
#include "TestEnvironment.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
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

QDateTime utc(int hour, int minute)
{
    return QDateTime(QDate(2030, 1, 7), QTime(hour, minute), QTimeZone::utc());
}

// The application starts, loads its window and takes its name: give it time
// on a loaded machine.
constexpr int kApplicationStartMs = 60000;

class AlarmClickActivationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tollis::test::usePrivateSessionBus());
        service = std::make_unique<RecordingNotificationService>();
        ASSERT_TRUE(service->isRegistered());
        agent = std::make_unique<ActivatableTestAgent>(utc(9, 0));
        ASSERT_TRUE(agent->isInstalled());
        openLog = tollis::test::testHome() + "/opened";
        auto environment = agent->environment();
        environment.insert("TOLLIS_TEST_OPEN_LOG", openLog);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        ASSERT_TRUE(tollis::test::updateActivationEnvironment(environment));
    }

    void TearDown() override
    {
        tollis::test::stopBusNameOwner(protocol::applicationService, SIGTERM);
        tollis::test::setActivatableService(protocol::applicationService, {});
        agent.reset();
    }

    // Arms one alarm due now, as the application would, and waits until the
    // agent has shown it; the notification's id.
    uint deliverAlarm()
    {
        UserNotificationCenter center;
        NotificationContent content{"Stand-up", "It's time for your meeting.", NotificationSound::defaultSound(),
                                    QJsonObject{{"metName", "Stand-up"}, {"metDate", 1893920400.25}}};
        EXPECT_EQ(center.add({"0E3C2A5B-1111-4222-8333-944455556666", content,
                              CalendarNotificationTrigger::matching(utc(9, 0))}),
                  std::nullopt);
        EXPECT_TRUE(waitUntil([&] { return service->calls().size() == 1; }, 30000));
        return service->calls().isEmpty() ? 0 : service->calls().at(0).id;
    }

    [[nodiscard]] QStringList log(const QString &kind) const
    {
        QFile file(openLog);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(kind + ' '))
                lines << line.mid(kind.size() + 1);
        }
        return lines;
    }

    static bool applicationRuns()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(protocol::applicationService).value();
    }

    std::unique_ptr<RecordingNotificationService> service;
    std::unique_ptr<ActivatableTestAgent> agent;
    QString openLog;
};

TEST_F(AlarmClickActivationTest, AClickStartsTheApplicationOnTheMeetingAndTheRunningCopyTakesTheNext)
{
    ASSERT_TRUE(tollis::test::setActivatableService(protocol::applicationService, TOLLIS_TEST_APPLICATION));
    const uint id = deliverAlarm();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(applicationRuns());

    service->click(id);
    ASSERT_TRUE(waitUntil([&] { return log("opened").size() == 1; }, kApplicationStartMs));
    const QStringList started = log("started");
    ASSERT_EQ(started.size(), 1);
    // The meeting's start, to the millisecond, then its name.
    const QString start = QDateTime::fromMSecsSinceEpoch(1893920400250, QTimeZone::utc()).toUTC().toString(Qt::ISODateWithMs);
    EXPECT_EQ(log("opened").at(0), started.at(0) + " " + start + " Stand-up");

    service->click(id);
    ASSERT_TRUE(waitUntil([&] { return log("opened").size() == 2; }, kApplicationStartMs));
    EXPECT_EQ(log("opened").at(1), log("opened").at(0));
    EXPECT_EQ(log("started"), started);
}

// Run from its build folder, the application is not installed for
// activation; the agent it started knows its program and starts it.
TEST_F(AlarmClickActivationTest, WithoutActivationTheAgentStartsTheApplicationItself)
{
    ASSERT_TRUE(tollis::test::setActivatableService(protocol::agentService, ActivatableTestAgent::program(),
                                                    {"--application", TOLLIS_TEST_APPLICATION}));
    const uint id = deliverAlarm();
    ASSERT_NE(id, 0u);

    service->click(id);
    ASSERT_TRUE(waitUntil([&] { return log("opened").size() == 1; }, kApplicationStartMs));
    EXPECT_EQ(log("started").size(), 1);
    EXPECT_TRUE(log("opened").at(0).endsWith(" Stand-up"));
}

// scripts/run.sh starts the application from the build folder, where
// nothing is installed for activation: the application starts the agent
// built beside it, which delivers what is pending.
TEST_F(AlarmClickActivationTest, FromTheBuildFolderTheApplicationStartsTheAgentForWhatIsPending)
{
    ASSERT_TRUE(agent->uninstall());
    {
        UserNotificationCenter center;
        ASSERT_EQ(center.add({"DUE", {"Stand-up", "", std::nullopt, {}},
                              CalendarNotificationTrigger::matching(QDateTime::currentDateTimeUtc().addSecs(-60))}),
                  std::nullopt);
    }
    QProcess application;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    application.setProcessEnvironment(environment);
    application.setProcessChannelMode(QProcess::ForwardedChannels);
    application.start(TOLLIS_TEST_APPLICATION);
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 1; }, kApplicationStartMs));
    EXPECT_EQ(service->calls().at(0).summary, "Stand-up");
    EXPECT_GT(tollis::test::busNameOwnerPid(protocol::agentService), 0);
    application.terminate();
    EXPECT_TRUE(application.waitForFinished());
}

} // namespace
