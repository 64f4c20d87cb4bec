#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tollis::platform {
class NotificationSoundPlayer;
}

namespace tollis::agent {

// How an AlarmAgent is made; every field has a default, which is what the
// installed agent uses. Tests run the same agent with their own clock and a
// recording sound player, in their process or as a test build of the
// program.
struct AlarmAgentOptions
{
    using Clock = std::function<QDateTime()>;

    QString storePath;       // default: the user-notification center's file
    QString soundsDirectory; // default: the center's sounds folder
    Clock clock;             // default: the system's wall clock
    std::shared_ptr<platform::NotificationSoundPlayer> soundPlayer; // default: QtMultimedia playback

    // Longest the timer sleeps before looking at the wall clock and the
    // pending file again, so a suspend, a clock change, a time-zone change or
    // a change made from another session is noticed soon.
    std::chrono::milliseconds maxTimerInterval{std::chrono::seconds(15)};
    // How long the agent stays with nothing pending and nothing on screen
    // before it leaves (the bus starts it again when needed); nothing: it
    // stays until the bus goes away.
    std::optional<std::chrono::milliseconds> idleExitDelay{std::chrono::seconds(60)};
    // How long a starting agent waits for another one to leave before it
    // gives way to it.
    std::chrono::milliseconds singleInstanceWait{std::chrono::seconds(5)};

    // A request the notification service refuses is asked again after
    // `retryDelay`, up to `notifyAttempts` calls in all; then it is logged
    // as failed and leaves the pending file.
    std::chrono::milliseconds retryDelay{std::chrono::seconds(5)};
    int notifyAttempts = 4;

    QString applicationName = QStringLiteral("Tollis");
    QString defaultActionLabel = QStringLiteral("Open");
    // The application's program, started for a click when the application
    // can be neither reached nor activated over the bus (Tollis run from its
    // build folder). Empty: activation alone.
    QString applicationProgram;
};

} // namespace tollis::agent
