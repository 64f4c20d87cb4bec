// The agent program for tests: the installed agent, with the wall clock
// read from $TOLLIS_TEST_CLOCK_FILE (when the file holds a moment) and the
// sounds it plays appended to $TOLLIS_TEST_SOUND_LOG instead of played, so
// a test can move the clock of an agent the bus started and hear it.
#include "AlarmAgentMain.h"

#include "UserNotifications/NotificationSoundPlayer.h"

#include <QDateTime>
#include <QFile>

namespace {

class SoundLog final : public tollis::platform::NotificationSoundPlayer
{
public:
    void play(const QString &filePath) override
    {
        QFile log(qEnvironmentVariable("TOLLIS_TEST_SOUND_LOG"));
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(filePath.toUtf8() + '\n');
    }
};

QDateTime clockFromFile()
{
    QFile file(qEnvironmentVariable("TOLLIS_TEST_CLOCK_FILE"));
    if (file.open(QIODevice::ReadOnly)) {
        const QDateTime moment = QDateTime::fromString(QString::fromUtf8(file.readAll()).trimmed(), Qt::ISODateWithMs);
        if (moment.isValid())
            return moment;
    }
    return QDateTime::currentDateTimeUtc();
}

} // namespace

int main(int argc, char *argv[])
{
    tollis::agent::AlarmAgentOptions options;
    options.clock = clockFromFile;
    options.soundPlayer = std::make_shared<SoundLog>();
    // The test moves the clock file at will: look often.
    options.maxTimerInterval = std::chrono::milliseconds(25);
    options.retryDelay = std::chrono::milliseconds(100);
    options.singleInstanceWait = std::chrono::seconds(2);
    return tollis::agent::runAlarmAgent(argc, argv, std::move(options));
}
