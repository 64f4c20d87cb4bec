/*
 * Reads and writes alarm settings through platform::Defaults. The armed identifiers are one string
 * list under a shared key, read from a passed Defaults for queries and from the standard Defaults
 * for changes. Mode and voice language are parsed from stored strings with fallbacks, and fixed
 * tables map each mode and language to text, a voice name and sound file names.
 */
#include "AlarmPreferences.h"

namespace tollis::app {

namespace {
const QString kArmed = QStringLiteral("armedAlarmIdentifiers");
}

QSet<QString> AlarmPreferences::enabledCalendars(const platform::Defaults &defaults)
{
    const QStringList list = defaults.stringList(QStringLiteral("alarmEnabledCalendarIdentifiers"), {});
    // Building a set drops duplicate identifiers.
    return {list.cbegin(), list.cend()};
}

bool AlarmPreferences::isArmed(const QString &identifier, const platform::Defaults &defaults)
{
    return defaults.stringList(kArmed, {}).contains(identifier);
}

void AlarmPreferences::insertArmed(const QString &identifier)
{
    const auto defaults = platform::Defaults::standard();
    // Reads the whole list, appends only when absent and writes it back, so repeated inserts keep
    // one entry.
    QStringList list = defaults.stringList(kArmed, {});
    if (!list.contains(identifier))
        list.append(identifier);
    defaults.setStringList(kArmed, list);
}

void AlarmPreferences::removeArmed(const QString &identifier)
{
    const auto defaults = platform::Defaults::standard();
    QStringList list = defaults.stringList(kArmed, {});
    // removeAll drops every copy; an absent identifier leaves the list as it was, which is still
    // written back.
    list.removeAll(identifier);
    defaults.setStringList(kArmed, list);
}

void AlarmPreferences::removeAllArmed()
{
    // Clearing writes an empty list rather than removing the key.
    platform::Defaults::standard().setStringList(kArmed, {});
}

AlarmPreferences::Mode AlarmPreferences::mode()
{
    const QString raw = platform::Defaults::standard().string(QStringLiteral("meetAlarmMode"), {});
    // The match is exact: a missing value, an empty string or "Hero" all fall back to the voice
    // mode.
    if (raw == QLatin1String("hero"))
        return Mode::hero;
    if (raw == QLatin1String("funk"))
        return Mode::funk;
    return Mode::voice;
}

AlarmPreferences::VoiceLanguage AlarmPreferences::voiceLanguage()
{
    const QString raw = platform::Defaults::standard().string(QStringLiteral("meetAlarmVoiceLanguage"), {});
    // Any value other than exactly "english", including none, gives Spanish.
    return raw == QLatin1String("english") ? VoiceLanguage::english : VoiceLanguage::spanish;
}

QString AlarmPreferences::sampleMeetingName(VoiceLanguage language)
{
    return language == VoiceLanguage::english ? QStringLiteral("Team sync") : QStringLiteral("Sync con el equipo");
}

QString AlarmPreferences::spokenText(VoiceLanguage language, const QString &meetName)
{
    // For example english with "Team sync" gives "You have a Team sync.".
    return (language == VoiceLanguage::english ? QStringLiteral("You have a ") : QStringLiteral("Tienes a ")) + meetName
        + QLatin1Char('.');
}

QString AlarmPreferences::renderedText(const QString &meetName, const QString &fallback)
{
    Q_UNUSED(meetName);
    return fallback;
}

QString AlarmPreferences::speechVoice(VoiceLanguage language)
{
    return language == VoiceLanguage::english ? QStringLiteral("en-us") : QStringLiteral("es-419");
}

std::optional<QString> AlarmPreferences::systemSoundSourceFileName(Mode mode)
{
    // The voice mode plays no sound file; hero and funk each copy one theme sound.
    switch (mode) {
    case Mode::voice:
        return std::nullopt;
    case Mode::hero:
        return QStringLiteral("complete.oga");
    case Mode::funk:
        return QStringLiteral("bell.oga");
    }
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

std::optional<QString> AlarmPreferences::installedSoundFileName(Mode mode)
{
    switch (mode) {
    case Mode::voice:
        return std::nullopt;
    case Mode::hero:
        // Each mode has its own installed name, so the copies of the two sounds do not overwrite
        // each other.
        return QStringLiteral("tollis-alarm-sound-hero.oga");
    case Mode::funk:
        return QStringLiteral("tollis-alarm-sound-funk.oga");
    }
    return std::nullopt;
}

} // namespace tollis::app
