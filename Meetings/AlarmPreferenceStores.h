#pragma once

#include "MeetAlarmModeEnum.h"
#include "MeetAlarmVoiceLanguageEnum.h"

#include "Defaults/Defaults.h"

#include <QSet>
#include <QString>

namespace tollis::meetings {

// The alarm preferences in the standard defaults. Every operation reads or
// writes the defaults anew; none fails: anything unusable stored under a key
// reads as the default, and write errors are dropped.

// "meetAlarmMode": the raw value of the chosen sound; voice by default.
class MeetAlarmModeStore
{
public:
    MeetAlarmModeStore() = delete;
    static constexpr const char *key = "meetAlarmMode";

    [[nodiscard]] static MeetAlarmModeEnum load(const platform::Defaults &defaults = platform::Defaults());
    static void save(MeetAlarmModeEnum mode, const platform::Defaults &defaults = platform::Defaults());
};

// "meetAlarmVoiceLanguage": the raw value of the spoken language; spanish by
// default.
class MeetAlarmVoiceLanguageStore
{
public:
    MeetAlarmVoiceLanguageStore() = delete;
    static constexpr const char *key = "meetAlarmVoiceLanguage";

    [[nodiscard]] static MeetAlarmVoiceLanguageEnum load(const platform::Defaults &defaults = platform::Defaults());
    static void save(MeetAlarmVoiceLanguageEnum language, const platform::Defaults &defaults = platform::Defaults());
};

// "alarmEnabledCalendarIdentifiers": the calendars whose meetings may have an
// alarm, as an array of texts; empty by default. Writes (save, insert,
// remove, clear) are serialised by one process-wide lock, so a change of one
// calendar never writes back a set someone else changed meanwhile.
class AlarmEnabledCalendarsStore
{
public:
    AlarmEnabledCalendarsStore() = delete;
    static constexpr const char *key = "alarmEnabledCalendarIdentifiers";

    [[nodiscard]] static QSet<QString> load(const platform::Defaults &defaults = platform::Defaults());
    // The empty set is written as an empty array: the key stays.
    static void save(const QSet<QString> &identifiers, const platform::Defaults &defaults = platform::Defaults());
    // Reads the stored set, adds or takes out one identifier and writes it
    // back. remove() is true when the identifier was in the set (and nothing
    // is written when it was not).
    static void insert(const QString &identifier, const platform::Defaults &defaults = platform::Defaults());
    static bool remove(const QString &identifier, const platform::Defaults &defaults = platform::Defaults());
    // Removes the key (logout); whether the settings file no longer holds it.
    static bool clear(const platform::Defaults &defaults = platform::Defaults());
};

// "armedAlarmIdentifiers": the upper-case UUID texts of the armed alarms.
// Changes of the set (save, insert, remove, removeAll) are serialised by one
// process-wide lock, so two threads arming at once never lose an entry.
class ArmedAlarmsStore
{
public:
    ArmedAlarmsStore() = delete;
    static constexpr const char *key = "armedAlarmIdentifiers";

    [[nodiscard]] static QSet<QString> load(const platform::Defaults &defaults = platform::Defaults());
    static void save(const QSet<QString> &identifiers, const platform::Defaults &defaults = platform::Defaults());
    static void insert(const QString &identifier, const platform::Defaults &defaults = platform::Defaults());
    static void remove(const QString &identifier, const platform::Defaults &defaults = platform::Defaults());
    // Writes an empty array; the key stays.
    static void removeAll(const platform::Defaults &defaults = platform::Defaults());
    [[nodiscard]] static bool contains(const QString &identifier,
                                       const platform::Defaults &defaults = platform::Defaults());
};

} // namespace tollis::meetings
