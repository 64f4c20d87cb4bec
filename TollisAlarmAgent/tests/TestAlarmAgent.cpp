/*
 * Builds the two agents that alarm tests run against: one inside this process, and one as a
 * separate program that the private bus starts. The in-process agent gets short timers and a
 * shared recording sound player. The separate program is steered through a clock file and watched
 * through a sound log, whose paths are exported to the environment. The activatable agent's
 * constructor writes the clock before it registers the service, and its destructor stops whichever
 * process owns the name before it clears the registration. runningAgentLooked pairs a Reschedule
 * call with a notification round trip.
 */
#include "TestAlarmAgent.h"

#include "TestEnvironment.h"
#include "UserNotifications/NotificationAgentProtocol.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>

#include <csignal>

namespace tollis::test {

namespace protocol = platform::notificationagent;

TestAlarmAgent::TestAlarmAgent(agent::AlarmAgentOptions::Clock clock)
{
    agent::AlarmAgentOptions options;
    options.clock = std::move(clock);
    // The test object keeps its own reference to the same player, so playedSounds reads exactly
    // what the agent played.
    options.soundPlayer = m_sounds;
    options.maxTimerInterval = std::chrono::milliseconds(20);
    options.retryDelay = std::chrono::milliseconds(50);
    options.idleExitDelay.reset();
    options.singleInstanceWait = std::chrono::milliseconds(0);
    m_agent = std::make_unique<agent::AlarmAgent>(std::move(options));
    // The agent starts only on the private bus, and the result is ignored here; isRunning reports
    // whether it took the name.
    if (usePrivateSessionBus())
        (void)m_agent->start();
}

TestAlarmAgent::~TestAlarmAgent() = default;

bool runningAgentLooked()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // By its unique name: the well-known one would start an agent.
    const QString owner = bus.interface()->serviceOwner(protocol::agentService).value();
    // No owner means no agent is running, and the call returns false without activating one.
    if (owner.isEmpty())
        return false;
    const QDBusMessage looked =
        bus.call(QDBusMessage::createMethodCall(owner, protocol::agentPath, protocol::agentInterface, QStringLiteral("Reschedule")));
    // True only when Reschedule got a real reply (an error reply counts as false) and the
    // notification round trip also completed.
    return looked.type() == QDBusMessage::ReplyMessage && RecordingNotificationService::roundTrip();
}

ActivatableTestAgent::ActivatableTestAgent(const QDateTime &clock)
    : m_clockFile(testHome() + QStringLiteral("/agent-clock"))
    , m_soundLog(testHome() + QStringLiteral("/agent-sounds"))
{
    // The clock file is written before its path is exported, so a program started right after this
    // can already read a moment.
    setClock(clock);
    qputenv("TOLLIS_TEST_CLOCK_FILE", QFile::encodeName(m_clockFile));
    qputenv("TOLLIS_TEST_SOUND_LOG", QFile::encodeName(m_soundLog));
    // The && chain stops early: when the environment update fails, the service is never registered
    // and the agent counts as not installed.
    m_installed = usePrivateSessionBus() && updateActivationEnvironment(environment())
        && setActivatableService(protocol::agentService, program());
}

ActivatableTestAgent::~ActivatableTestAgent()
{
    // The running agent is stopped first, and only then is the activation entry cleared.
    stopBusNameOwner(protocol::agentService, SIGTERM);
    setActivatableService(protocol::agentService, {});
    qunsetenv("TOLLIS_TEST_CLOCK_FILE");
    qunsetenv("TOLLIS_TEST_SOUND_LOG");
}

QString ActivatableTestAgent::program()
{
    return QStringLiteral(TOLLIS_TEST_ALARM_AGENT);
}

QMap<QString, QString> ActivatableTestAgent::environment() const
{
    // The bus address is passed along so the started agent joins the same private bus as the test.
    QMap<QString, QString> variables{{QStringLiteral("TOLLIS_TEST_CLOCK_FILE"), m_clockFile},
                                     {QStringLiteral("TOLLIS_TEST_SOUND_LOG"), m_soundLog},
                                     {QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                                      qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS")}};
    // A variable that is unset here is still passed, as an empty string.
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "TOLLIS_CALENDAR_HOME", "TZ", "LC_ALL"})
        variables.insert(QString::fromLatin1(name), qEnvironmentVariable(name));
    return variables;
}

void ActivatableTestAgent::setClock(const QDateTime &clock) const
{
    QFile file(m_clockFile);
    // If the file cannot be opened, the clock is silently left as it was; the clock is stored as
    // UTC ISO text with milliseconds.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(clock.toUTC().toString(Qt::ISODateWithMs).toUtf8());
}

QStringList ActivatableTestAgent::playedSounds() const
{
    QFile file(m_soundLog);
    // A missing log means nothing has been played yet, so the result is an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool ActivatableTestAgent::uninstall()
{
    // The flag is cleared even when removing the registration fails.
    m_installed = false;
    return setActivatableService(protocol::agentService, {});
}

} // namespace tollis::test
