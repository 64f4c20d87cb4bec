/*
 * Maps the alarm sound modes and the spoken languages to and from the raw texts they are stored
 * as, and to the display keys, sound file names and speech settings each case needs. Both
 * fromRawValue functions find a case by comparing the given text with rawValue of each entry of
 * allCases in turn, so a case missing from allCases can never be read back.
 */
#include "MeetAlarmModeEnum.h"
#include "MeetAlarmVoiceLanguageEnum.h"

namespace tollis::meetings {

QList<MeetAlarmModeEnum> MeetAlarmModeEnum::allCases()
{
    return {voice, hero, funk};
}

std::optional<MeetAlarmModeEnum> MeetAlarmModeEnum::fromRawValue(const QString &rawValue)
{
    for (const MeetAlarmModeEnum mode : allCases()) {
        if (mode.rawValue() == rawValue)
            return mode;
    }
    // Unknown or differently cased text, such as "Voice", gives nothing; the preference stores
    // turn that into their default.
    return std::nullopt;
}

QString MeetAlarmModeEnum::rawValue() const
{
    switch (m_value) {
    case voice:
        return QStringLiteral("voice");
    case hero:
        return QStringLiteral("hero");
    case funk:
        return QStringLiteral("funk");
    }
    // Reached only when m_value holds none of the three cases; such a value reads as voice.
    return QStringLiteral("voice");
}

QString MeetAlarmModeEnum::titleKey() const
{
    // For hero this gives "meet-alarm-mode-hero".
    return QStringLiteral("meet-alarm-mode-") + rawValue();
}

std::optional<QString> MeetAlarmModeEnum::systemSoundSourceFileName() const
{
    switch (m_value) {
    case voice:
        // Voice mode plays no sound file, so both file-name lookups give nothing for it.
        return std::nullopt;
    case hero:
        return QStringLiteral("complete.oga");
    case funk:
        return QStringLiteral("bell.oga");
    }
    return std::nullopt;
}

std::optional<QString> MeetAlarmModeEnum::installedSoundFileName() const
{
    switch (m_value) {
    case voice:
        return std::nullopt;
    case hero:
        return QStringLiteral("tollis-alarm-sound-hero.oga");
    case funk:
        return QStringLiteral("tollis-alarm-sound-funk.oga");
    }
    return std::nullopt;
}

QList<MeetAlarmVoiceLanguageEnum> MeetAlarmVoiceLanguageEnum::allCases()
{
    return {spanish, english};
}

std::optional<MeetAlarmVoiceLanguageEnum> MeetAlarmVoiceLanguageEnum::fromRawValue(const QString &rawValue)
{
    for (const MeetAlarmVoiceLanguageEnum language : allCases()) {
        if (language.rawValue() == rawValue)
            return language;
    }
    return std::nullopt;
}

QString MeetAlarmVoiceLanguageEnum::rawValue() const
{
    // Any value other than english gives "spanish", so spanish is also the fallback.
    return m_value == english ? QStringLiteral("english") : QStringLiteral("spanish");
}

QString MeetAlarmVoiceLanguageEnum::titleKey() const
{
    return QStringLiteral("meet-alarm-voice-language-") + rawValue();
}

QString MeetAlarmVoiceLanguageEnum::sayVoiceName() const
{
    return m_value == english ? QStringLiteral("en-us") : QStringLiteral("es-419");
}

QString MeetAlarmVoiceLanguageEnum::sampleMeetingName() const
{
    return m_value == english ? QStringLiteral("Team sync") : QStringLiteral("Sync con el equipo");
}

QString MeetAlarmVoiceLanguageEnum::spokenText(const QString &meetName) const
{
    const QString lead = m_value == english ? QStringLiteral("You have a ") : QStringLiteral("Tienes a ");
    // For the English case and the name "Standup" this gives "You have a Standup."; the name is
    // inserted as it is, with no quoting.
    return lead + meetName + QLatin1Char('.');
}

} // namespace tollis::meetings
