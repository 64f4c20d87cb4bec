#include "LiveNotificationSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QUrl>

namespace tollis::platform {

namespace {
Q_LOGGING_CATEGORY(lcSound, "tollis.usernotifications.sound")
}

LiveNotificationSoundPlayer::LiveNotificationSoundPlayer(QObject *parent)
    : QObject(parent)
{
}

LiveNotificationSoundPlayer::~LiveNotificationSoundPlayer() = default;

void LiveNotificationSoundPlayer::play(const QString &filePath)
{
    if (QThread::currentThread() == thread()) {
        playHere(filePath);
        return;
    }
    QMetaObject::invokeMethod(this, [this, filePath] { playHere(filePath); }, Qt::QueuedConnection);
}

void LiveNotificationSoundPlayer::playHere(const QString &filePath)
{
    // Chosen before QtMultimedia's first use: Qt 6.4's GStreamer backend
    // crashes when GStreamer has no plugins installed, while the FFmpeg
    // backend plays the theme's Ogg and our WAV files without extra
    // packages. A backend the user chose is kept.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    // Without a sound device there is nothing to play on; Qt 6.4's FFmpeg
    // backend is also not safe to start then.
    if (QMediaDevices::defaultAudioOutput().isNull()) {
        qCWarning(lcSound) << "no sound device; not playing" << filePath;
        return;
    }
    // Made on first use: most runs never play a sound.
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_output = new QAudioOutput(this);
        m_player->setAudioOutput(m_output);
        connect(m_player, &QMediaPlayer::errorOccurred, this,
                [](QMediaPlayer::Error, const QString &message) {
                    qCWarning(lcSound) << "could not play a notification sound:" << message;
                });
    }
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(filePath));
    m_player->play();
}

} // namespace tollis::platform
