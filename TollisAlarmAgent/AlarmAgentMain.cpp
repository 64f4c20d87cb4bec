/*
 * Runs the agent as a process: a Qt core application named for the agent, a command line whose one
 * option of its own names the program to start for a click, and an AlarmAgent built from those
 * options. The start's result picks the outcome: another agent running exits 0, no session bus
 * exits 1 with a message, and a started agent runs the event loop until its finished signal quits
 * it.
 */
#include "AlarmAgentMain.h"

#include "AlarmAgent.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace tollis::agent {

int runAlarmAgent(int argc, char *argv[], AlarmAgentOptions options)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tollis"));
    QCoreApplication::setApplicationName(QStringLiteral("tollis-alarm-agent"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Delivers Tollis's meeting alarms at their moment, whether or not Tollis runs."));
    parser.addHelpOption();
    const QCommandLineOption application(
        QStringLiteral("application"),
        QStringLiteral("The Tollis program to start for a clicked alarm when D-Bus activation cannot start it."),
        QStringLiteral("program"));
    parser.addOption(application);
    // QCommandLineParser::process ends the process itself for --help or an unknown option.
    parser.process(app);
    // Without the option, the caller's applicationProgram stays.
    if (parser.isSet(application))
        options.applicationProgram = parser.value(application);

    AlarmAgent agent(std::move(options));
    switch (agent.start()) {
    case AlarmAgent::StartResult::Started:
        break;
    case AlarmAgent::StartResult::AnotherAgentRuns:
        return 0; // that one delivers
    case AlarmAgent::StartResult::NoBus:
        std::fputs("tollis-alarm-agent: no session bus\n", stderr);
        return 1;
    }
    QObject::connect(&agent, &AlarmAgent::finished, &app, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

} // namespace tollis::agent
