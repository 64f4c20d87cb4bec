#pragma once

#include "Defaults/Defaults.h"

#include <QSet>
#include <QString>

#include <optional>

namespace tollis::app {

// The alarm engine's one door to the alarm preference stores: the armed
// set, the calendars enabled for alarms, the alarm mode, the voice language
// and the message template, with what this platform puts behind them (the
// espeak-ng voice, the theme sounds and the file names they are copied to).
class AlarmPreferences
{
public:
    AlarmPreferences() = delete;

    enum class Mode { voice, hero, funk };
    enum class VoiceLanguage { spanish, english };

    [[nodiscard]] static QSet<QString> enabledCalendars(const platform::Defaults &defaults);
    [[nodiscard]] static bool isArmed(const QString &identifier, const platform::Defaults &defaults);
    static void insertArmed(const QString &identifier);
    static void removeArmed(const QString &identifier);
    static void removeAllArmed();

    [[nodiscard]] static Mode mode();
    [[nodiscard]] static VoiceLanguage voiceLanguage();
    [[nodiscard]] static QString sampleMeetingName(VoiceLanguage language);
    [[nodiscard]] static QString spokenText(VoiceLanguage language, const QString &meetName);
    // The user's template with the name in place of "{event}", or `fallback`.
    [[nodiscard]] static QString renderedText(const QString &meetName, const QString &fallback);
    // "es-419" or "en-us".
    [[nodiscard]] static QString speechVoice(VoiceLanguage language);
    // The theme sound a mode copies ("complete.oga", "bell.oga") and the name
    // of the copy; nothing for the voice mode.
    [[nodiscard]] static std::optional<QString> systemSoundSourceFileName(Mode mode);
    [[nodiscard]] static std::optional<QString> installedSoundFileName(Mode mode);
};

} // namespace tollis::app
