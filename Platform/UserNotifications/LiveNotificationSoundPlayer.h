#pragma once

#include "UserNotifications/NotificationSoundPlayer.h"

#include <QObject>
#include <QPointer>

class QAudioOutput;
class QMediaPlayer;

namespace tollis::platform {

// Plays sound files through QtMultimedia on the thread it lives on; one
// sound at a time, a new one replaces the one still playing.
class LiveNotificationSoundPlayer final : public QObject, public NotificationSoundPlayer
{
    Q_OBJECT
public:
    explicit LiveNotificationSoundPlayer(QObject *parent = nullptr);
    ~LiveNotificationSoundPlayer() override;

    void play(const QString &filePath) override;

private:
    void playHere(const QString &filePath);

    QPointer<QMediaPlayer> m_player;
    QPointer<QAudioOutput> m_output;
};

} // namespace tollis::platform
