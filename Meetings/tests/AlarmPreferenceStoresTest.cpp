/*
 * Tests the alarm preference stores. It covers the mode and voice-language enums with their texts,
 * and how the stores read and write the settings file behind Defaults. The cases include defaults
 * when nothing or something unusable is stored, round trips, when a set keeps or drops its key,
 * concurrent changes from several threads, and stores pointed at another Defaults file.
 */
#include "AlarmPreferenceStores.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tollis::meetings;
using tollis::platform::Defaults;

namespace {

// Writes the settings file by hand, as an older version or a damaged file
// would leave it.
void writeSettings(const QByteArray &json)
{
    // This is the file that Defaults reads. Its folder may not exist yet, and Truncate makes the
    // given bytes the whole file.
    const QString path = Defaults().fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // If this assertion fails, it returns from this helper only; the calling test keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
}

} // namespace

TEST(MeetAlarmEnums, CasesAndTheirTexts)
{
    // There are three modes, in this order. Voice has no sound file, and a raw value matches only
    // in its exact letter case.
    const auto modes = MeetAlarmModeEnum::allCases();
    ASSERT_EQ(modes.size(), 3);
    EXPECT_EQ(modes[0], MeetAlarmModeEnum::voice);
    EXPECT_EQ(modes[1], MeetAlarmModeEnum::hero);
    EXPECT_EQ(modes[2], MeetAlarmModeEnum::funk);
    EXPECT_EQ(MeetAlarmModeEnum(MeetAlarmModeEnum::hero).titleKey(), QStringLiteral("meet-alarm-mode-hero"));
    EXPECT_FALSE(MeetAlarmModeEnum(MeetAlarmModeEnum::voice).installedSoundFileName());
    EXPECT_FALSE(MeetAlarmModeEnum(MeetAlarmModeEnum::voice).systemSoundSourceFileName());
    EXPECT_EQ(MeetAlarmModeEnum(MeetAlarmModeEnum::funk).installedSoundFileName(),
              QStringLiteral("tollis-alarm-sound-funk.oga"));
    EXPECT_EQ(MeetAlarmModeEnum::fromRawValue(QStringLiteral("funk")), MeetAlarmModeEnum::funk);
    EXPECT_FALSE(MeetAlarmModeEnum::fromRawValue(QStringLiteral("Hero")));

    const auto languages = MeetAlarmVoiceLanguageEnum::allCases();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[0], MeetAlarmVoiceLanguageEnum::spanish);
    const MeetAlarmVoiceLanguageEnum spanish = MeetAlarmVoiceLanguageEnum::spanish;
    const MeetAlarmVoiceLanguageEnum english = MeetAlarmVoiceLanguageEnum::english;
    EXPECT_EQ(english.titleKey(), QStringLiteral("meet-alarm-voice-language-english"));
    EXPECT_EQ(spanish.sampleMeetingName(), QStringLiteral("Sync con el equipo"));
    EXPECT_EQ(english.sampleMeetingName(), QStringLiteral("Team sync"));
    // The meeting name goes into the spoken text as it stands, with no trimming or escaping, so an
    // empty name leaves "You have a .".
    EXPECT_EQ(english.spokenText(QStringLiteral("Standup")), QStringLiteral("You have a Standup."));
    EXPECT_EQ(spanish.spokenText(QStringLiteral("Standup")), QStringLiteral("Tienes a Standup."));
    EXPECT_EQ(english.spokenText(QString()), QStringLiteral("You have a ."));
    EXPECT_EQ(spanish.spokenText(QStringLiteral(" <b>x</b> ")), QStringLiteral("Tienes a  <b>x</b> ."));
}

TEST(AlarmPreferenceStores, NothingStoredGivesTheDefaults)
{
    // With nothing stored, the stores give voice mode, the Spanish voice, and empty calendar and
    // armed-alarm sets.
    EXPECT_EQ(MeetAlarmModeStore::load(), MeetAlarmModeEnum::voice);
    EXPECT_EQ(MeetAlarmVoiceLanguageStore::load(), MeetAlarmVoiceLanguageEnum::spanish);
    EXPECT_TRUE(AlarmEnabledCalendarsStore::load().isEmpty());
    EXPECT_TRUE(ArmedAlarmsStore::load().isEmpty());
}

TEST(AlarmPreferenceStores, UnusableValuesGiveTheDefaults)
{
    struct Case {
        const char *name;
        QByteArray settings;
    };
    // Unusable values give the defaults, not partial results. A list of numbers for calendars, a
    // padded raw value and a file that does not parse all load as if nothing were stored.
    const Case cases[] = {
        {"other letter case and unknown names",
         R"({"meetAlarmMode": "Hero", "meetAlarmVoiceLanguage": "french",
             "alarmEnabledCalendarIdentifiers": "cal/a", "armedAlarmIdentifiers": 7})"},
        {"wrong kinds",
         R"({"meetAlarmMode": ["hero"], "meetAlarmVoiceLanguage": 1,
             "alarmEnabledCalendarIdentifiers": [1, 2], "armedAlarmIdentifiers": {"a": "b"}})"},
        {"padded raw values", R"({"meetAlarmMode": " hero", "meetAlarmVoiceLanguage": "english "})"},
        {"damaged file", "{ not json"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettings(c.settings);
        EXPECT_EQ(MeetAlarmModeStore::load(), MeetAlarmModeEnum::voice);
        EXPECT_EQ(MeetAlarmVoiceLanguageStore::load(), MeetAlarmVoiceLanguageEnum::spanish);
        EXPECT_TRUE(AlarmEnabledCalendarsStore::load().isEmpty());
        EXPECT_TRUE(ArmedAlarmsStore::load().isEmpty());
    }
}

TEST(AlarmPreferenceStores, ChoicesAndSetsRoundTrip)
{
    MeetAlarmModeStore::save(MeetAlarmModeEnum::funk);
    MeetAlarmVoiceLanguageStore::save(MeetAlarmVoiceLanguageEnum::english);
    EXPECT_EQ(MeetAlarmModeStore::load(), MeetAlarmModeEnum::funk);
    EXPECT_EQ(MeetAlarmVoiceLanguageStore::load(), MeetAlarmVoiceLanguageEnum::english);
    // A choice is stored as its raw value text.
    EXPECT_EQ(Defaults().string(QStringLiteral("meetAlarmMode")), std::optional<QString>(QStringLiteral("funk")));

    // One identifier stays an array of one text.
    AlarmEnabledCalendarsStore::save({QStringLiteral("cal/work")});
    EXPECT_EQ(Defaults().stringList(QStringLiteral("alarmEnabledCalendarIdentifiers")),
              std::optional<QStringList>(QStringList{"cal/work"}));
    EXPECT_EQ(AlarmEnabledCalendarsStore::load(), QSet<QString>{"cal/work"});

    // A repeated identifier loads once and is written once by the next save.
    writeSettings(R"({"armedAlarmIdentifiers": ["A", "A", "B"]})");
    EXPECT_EQ(ArmedAlarmsStore::load(), (QSet<QString>{"A", "B"}));
    ArmedAlarmsStore::insert(QStringLiteral("A"));
    EXPECT_EQ(Defaults().stringList(QStringLiteral("armedAlarmIdentifiers"), {}).size(), 2);
    // Removing an identifier that is not stored leaves the set as it was.
    ArmedAlarmsStore::remove(QStringLiteral("absent"));
    EXPECT_EQ(ArmedAlarmsStore::load(), (QSet<QString>{"A", "B"}));
    EXPECT_TRUE(ArmedAlarmsStore::contains(QStringLiteral("B")));
    // Identifiers compare case-sensitively.
    EXPECT_FALSE(ArmedAlarmsStore::contains(QStringLiteral("b")));
    ArmedAlarmsStore::insert(QString());
    EXPECT_TRUE(ArmedAlarmsStore::contains(QString())) << "an empty identifier is stored like any other";
}

TEST(AlarmPreferenceStores, RemoveAllKeepsAnEmptyArrayAndClearRemovesTheKey)
{
    ArmedAlarmsStore::insert(QStringLiteral("A"));
    AlarmEnabledCalendarsStore::save({QStringLiteral("cal/a")});
    // removeAll leaves the key holding an empty array, while clear deletes the key; both load as
    // an empty set.
    ArmedAlarmsStore::removeAll();
    AlarmEnabledCalendarsStore::clear();
    EXPECT_EQ(Defaults().stringList(QStringLiteral("armedAlarmIdentifiers")), std::optional<QStringList>(QStringList{}));
    EXPECT_FALSE(Defaults().contains(QStringLiteral("alarmEnabledCalendarIdentifiers")));
    EXPECT_TRUE(ArmedAlarmsStore::load().isEmpty());
    EXPECT_TRUE(AlarmEnabledCalendarsStore::load().isEmpty());

    // Saving an empty set writes the key back.
    AlarmEnabledCalendarsStore::save({});
    EXPECT_TRUE(Defaults().contains(QStringLiteral("alarmEnabledCalendarIdentifiers")));
}

TEST(AlarmPreferenceStores, ConcurrentArmingLosesNoEntry)
{
    constexpr int threads = 8;
    constexpr int perThread = 10;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each worker arms ten identifiers that no other worker uses, 80 in all. An insert lost to
        // a concurrent read-modify-write would show as a smaller count.
        workers.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                ArmedAlarmsStore::insert(QStringLiteral("alarm-%1-%2").arg(t).arg(i));
        });
    }
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(ArmedAlarmsStore::load().size(), threads * perThread);
}

TEST(AlarmPreferenceStores, AlarmEnabledCalendarsChangeOneIdentifierAtATime)
{
    // Half the threads enable calendars, the other half take out the ones
    // stored beforehand: every change lands, none writes back a stale set.
    AlarmEnabledCalendarsStore::save({QStringLiteral("old-0"), QStringLiteral("old-1"), QStringLiteral("old-2"),
                                      QStringLiteral("old-3")});
    std::vector<std::thread> workers;
    std::atomic<int> removed = 0;
    for (int t = 0; t < 4; ++t) {
        // Four workers add five new identifiers each, and four more each remove a different one of
        // the four identifiers stored beforehand.
        workers.emplace_back([t] {
            for (int i = 0; i < 5; ++i)
                AlarmEnabledCalendarsStore::insert(QStringLiteral("cal-%1-%2").arg(t).arg(i));
        });
        workers.emplace_back([t, &removed] {
            // remove reports whether the identifier was stored, so all four removals must report
            // true.
            removed += AlarmEnabledCalendarsStore::remove(QStringLiteral("old-%1").arg(t)) ? 1 : 0;
        });
    }
    for (auto &worker : workers)
        worker.join();
    EXPECT_EQ(removed.load(), 4);
    const QSet<QString> stored = AlarmEnabledCalendarsStore::load();
    // The result is twenty new identifiers and none of the old four.
    EXPECT_EQ(stored.size(), 20);
    EXPECT_FALSE(stored.contains(QStringLiteral("old-0")));

    // Taking out an identifier that is not there changes nothing and says so;
    // after a logout's clear the key stays away.
    AlarmEnabledCalendarsStore::clear();
    EXPECT_FALSE(AlarmEnabledCalendarsStore::remove(QStringLiteral("cal-0-0")));
    EXPECT_FALSE(Defaults().contains(QStringLiteral("alarmEnabledCalendarIdentifiers")));
}

TEST(AlarmPreferenceStores, GivenDefaultsStoreIsUsed)
{
    // A second settings file in the test home, so that changes made through it can be checked
    // against the default store.
    const Defaults other(tollis::test::testHome() + "/other.json");
    ArmedAlarmsStore::insert(QStringLiteral("X"), other);
    MeetAlarmModeStore::save(MeetAlarmModeEnum::hero, other);
    EXPECT_TRUE(ArmedAlarmsStore::contains(QStringLiteral("X"), other));
    // The default store sees none of the changes made through the other one.
    EXPECT_FALSE(ArmedAlarmsStore::contains(QStringLiteral("X")));
    EXPECT_EQ(MeetAlarmModeStore::load(other), MeetAlarmModeEnum::hero);
    EXPECT_EQ(MeetAlarmModeStore::load(), MeetAlarmModeEnum::voice);
}
