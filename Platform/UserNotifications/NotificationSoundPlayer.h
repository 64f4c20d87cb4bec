#pragma once

#include <QString>

namespace tollis::platform {

// Plays a notification's sound file. Playback is best effort: a missing
// sound device or an unreadable file is logged by the player, never
// reported to the caller, so a notification is delivered either way.
class NotificationSoundPlayer
{
public:
    virtual ~NotificationSoundPlayer() = default;
    virtual void play(const QString &filePath) = 0;
};

} // namespace tollis::platform
