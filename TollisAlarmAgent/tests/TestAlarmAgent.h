#pragma once

#include "AlarmAgent.h"
#include "AlarmAgentOptions.h"
#include "NotificationTestBus.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

namespace tollis::test {

// The notification agent inside the test's own process, on the test's
// private bus, with a recording sound player and, when given, the test's
// clock: what tests of alarms use to see them delivered. It stays while
// the object lives, and looks at the wall clock every 20 ms.
class TestAlarmAgent
{
public:
    explicit TestAlarmAgent(agent::AlarmAgentOptions::Clock clock = {});
    ~TestAlarmAgent();

    // Whether it took the agent's name and lock.
    [[nodiscard]] bool isRunning() const { return m_agent->isRunning(); }
    [[nodiscard]] agent::AlarmAgent &agent() { return *m_agent; }
    [[nodiscard]] QStringList playedSounds() const { return m_sounds->played(); }

private:
    std::shared_ptr<RecordingSoundPlayer> m_sounds = std::make_shared<RecordingSoundPlayer>();
    std::unique_ptr<agent::AlarmAgent> m_agent;
};

// The agent as a program of its own, started by the private bus on demand:
// a test build of tollis-alarm-agent that reads its clock from a file and
// writes the sounds it plays to a file instead of playing them.
class ActivatableTestAgent
{
public:
    // The bus starts the test build for the agent's name, in this test's
    // folders, with the clock at `clock`. Also sets the clock for programs
    // this process starts itself.
    explicit ActivatableTestAgent(const QDateTime &clock);
    // Ends an agent still running.
    ~ActivatableTestAgent();

    [[nodiscard]] static QString program();
    [[nodiscard]] bool isInstalled() const { return m_installed; }

    void setClock(const QDateTime &clock) const;
    [[nodiscard]] QStringList playedSounds() const;
    // Removes the activation file: the bus no longer starts the agent.
    bool uninstall();

    // The variables every program the bus starts for a test needs: this
    // test's folders, and the agent's clock and sound files.
    [[nodiscard]] QMap<QString, QString> environment() const;

private:
    QString m_clockFile;
    QString m_soundLog;
    bool m_installed = false;
};

// Asks the running agent (in this process or another) to look at the
// pending alarms now, and waits until it has and what that look sent the
// notification service has reached it: the agent answers once it looked,
// and a connection's messages leave in the order they were sent. A check
// that the agent delivered nothing (more) comes after it. False when no
// agent runs.
bool runningAgentLooked();

} // namespace tollis::test
