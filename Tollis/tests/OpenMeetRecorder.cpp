// Linked into the test build of the application beside main.cpp: writes a
// line to $TOLLIS_TEST_OPEN_LOG when the application starts and for every
// meeting it is asked to open (openMeetFromAlarm), so a test can tell which
// copy opened what.
#include <MeetAlarmNavigationPayload.h>
#include <Notifications/NotificationCenter.h>

#include <QCoreApplication>
#include <QFile>

namespace {

void appendLine(const QString &line)
{
    QFile log(qEnvironmentVariable("TOLLIS_TEST_OPEN_LOG"));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

void recordOpenedMeetings()
{
    if (qEnvironmentVariableIsEmpty("TOLLIS_TEST_OPEN_LOG"))
        return;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    appendLine(QStringLiteral("started ") + pid);
    auto *context = new QObject(QCoreApplication::instance());
    tollis::platform::NotificationCenter::instance()->observe(
        tollis::platform::NotificationCenter::openMeetFromAlarm, context, [pid](const QVariant &object) {
            const auto payload = object.value<tollis::app::MeetAlarmNavigationPayload>();
            appendLine(QStringLiteral("opened ") + pid + QLatin1Char(' ')
                       + payload.metDate.toUTC().toString(Qt::ISODateWithMs) + QLatin1Char(' ') + payload.metName);
        });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(recordOpenedMeetings)
