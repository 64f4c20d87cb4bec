/*
 * Implements the alarm preference stores over platform::Defaults. The sound mode and the voice
 * language are kept as raw texts, and the alarm-enabled calendars and armed alarms as string lists
 * read into sets. Set changes read the stored list, edit it in memory and write it back while
 * holding that set's own mutex, so concurrent edits within the process do not overwrite one
 * another. Plain loads and contains take no lock.
 */
#include "AlarmPreferenceStores.h"

#include <QStringList>

#include <mutex>

namespace tollis::meetings {

namespace {

QString keyText(const char *key)
{
    return QString::fromLatin1(key);
}

// A missing value reads as the empty set, and duplicates in the stored list collapse into one
// entry.
QSet<QString> loadSet(const char *key, const platform::Defaults &defaults)
{
    const auto list = defaults.stringList(keyText(key));
    if (!list)
        return {};
    return QSet<QString>(list->cbegin(), list->cend());
}

void saveSet(const char *key, const QSet<QString> &identifiers, const platform::Defaults &defaults)
{
    // A set has no order, so the order of the written list is arbitrary and may differ between
    // writes of the same set.
    defaults.setStringList(keyText(key), QStringList(identifiers.cbegin(), identifiers.cend()));
}

// Serialise every read-change-write of the armed set and of the
// alarm-enabled set in this process; the application is their only writer.
std::mutex &armedAlarmsMutex()
{
    // A function-local static is created once, safely, on first use; each set has its own mutex,
    // so edits of one set never wait on the other.
    static std::mutex mutex;
    return mutex;
}

std::mutex &alarmEnabledCalendarsMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

MeetAlarmModeEnum MeetAlarmModeStore::load(const platform::Defaults &defaults)
{
    const auto text = defaults.string(keyText(key));
    if (!text)
        return MeetAlarmModeEnum::voice;
    // Text that names no mode, such as "bell", also falls back to voice instead of failing.
    return MeetAlarmModeEnum::fromRawValue(*text).value_or(MeetAlarmModeEnum::voice);
}

void MeetAlarmModeStore::save(MeetAlarmModeEnum mode, const platform::Defaults &defaults)
{
    defaults.setString(keyText(key), mode.rawValue());
}

MeetAlarmVoiceLanguageEnum MeetAlarmVoiceLanguageStore::load(const platform::Defaults &defaults)
{
    const auto text = defaults.string(keyText(key));
    if (!text)
        return MeetAlarmVoiceLanguageEnum::spanish;
    // As with the mode, an unrecognised text reads as spanish.
    return MeetAlarmVoiceLanguageEnum::fromRawValue(*text).value_or(MeetAlarmVoiceLanguageEnum::spanish);
}

void MeetAlarmVoiceLanguageStore::save(MeetAlarmVoiceLanguageEnum language, const platform::Defaults &defaults)
{
    defaults.setString(keyText(key), language.rawValue());
}

QSet<QString> AlarmEnabledCalendarsStore::load(const platform::Defaults &defaults)
{
    return loadSet(key, defaults);
}

void AlarmEnabledCalendarsStore::save(const QSet<QString> &identifiers, const platform::Defaults &defaults)
{
    std::lock_guard lock(alarmEnabledCalendarsMutex());
    saveSet(key, identifiers, defaults);
}

void AlarmEnabledCalendarsStore::insert(const QString &identifier, const platform::Defaults &defaults)
{
    std::lock_guard lock(alarmEnabledCalendarsMutex());
    QSet<QString> enabled = loadSet(key, defaults);
    enabled.insert(identifier);
    saveSet(key, enabled, defaults);
}

bool AlarmEnabledCalendarsStore::remove(const QString &identifier, const platform::Defaults &defaults)
{
    std::lock_guard lock(alarmEnabledCalendarsMutex());
    QSet<QString> enabled = loadSet(key, defaults);
    // Nothing is written when the identifier was absent, so a missing key is not turned into an
    // empty list.
    if (!enabled.remove(identifier))
        return false;
    saveSet(key, enabled, defaults);
    return true;
}

bool AlarmEnabledCalendarsStore::clear(const platform::Defaults &defaults)
{
    std::lock_guard lock(alarmEnabledCalendarsMutex());
    // Unlike save with an empty set, this deletes the key; a later load still gives the empty set
    // through the missing-value path.
    return defaults.remove(keyText(key));
}

QSet<QString> ArmedAlarmsStore::load(const platform::Defaults &defaults)
{
    return loadSet(key, defaults);
}

void ArmedAlarmsStore::save(const QSet<QString> &identifiers, const platform::Defaults &defaults)
{
    std::lock_guard lock(armedAlarmsMutex());
    saveSet(key, identifiers, defaults);
}

void ArmedAlarmsStore::insert(const QString &identifier, const platform::Defaults &defaults)
{
    std::lock_guard lock(armedAlarmsMutex());
    QSet<QString> armed = loadSet(key, defaults);
    armed.insert(identifier);
    saveSet(key, armed, defaults);
}

void ArmedAlarmsStore::remove(const QString &identifier, const platform::Defaults &defaults)
{
    std::lock_guard lock(armedAlarmsMutex());
    QSet<QString> armed = loadSet(key, defaults);
    armed.remove(identifier);
    // Unlike the calendars store, this writes back even when the identifier was absent, which
    // creates the key as an empty list if it was missing.
    saveSet(key, armed, defaults);
}

void ArmedAlarmsStore::removeAll(const platform::Defaults &defaults)
{
    std::lock_guard lock(armedAlarmsMutex());
    saveSet(key, {}, defaults);
}

bool ArmedAlarmsStore::contains(const QString &identifier, const platform::Defaults &defaults)
{
    // Takes no lock, so it sees the stored list as of the last completed write.
    return loadSet(key, defaults).contains(identifier);
}

} // namespace tollis::meetings
