/*
 * Exercises MeetAlarmUtil against a recording notification service on the test's session bus and a
 * UserNotificationCenter whose clock the fixture pins to 08:59:57 on one UTC day. Each test arms,
 * cancels or inspects alarms through MeetAlarmUtil and then checks three shared stores: the
 * center's pending requests, the armedAlarmIdentifiers list in the standard Defaults, and the
 * sounds directory. SetUp selects the hero mode, so arming copies a theme sound, and the tests
 * that need speech switch to voice themselves. Two tests run on the wall clock with an agent, and
 * one relaunches this binary as a helper process that arms a meeting and exits.
 */
#include "AlarmMessageApplication.h"
#include "AppCreatedEventsStore.h"
#include "LocalAlarmMessageTemplateRepositoryImpl.h"
#include "MeetAlarmUtil.h"

#include "Defaults/Defaults.h"
#include "NotificationTestBus.h"
#include "Paths/AtomicFile.h"
#include "TestAlarmAgent.h"
#include "TestEnvironment.h"
#include "UserNotifications/NotificationAgentProtocol.h"
#include "UserNotifications/UserNotificationCenter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

using namespace tollis::platform;
using tollis::app::AppCreatedEventsStore;
using tollis::app::MeetAlarmUtil;
using tollis::meetings::MeetEntity;
using tollis::meetings::MeetSource;
using tollis::test::RecordingNotificationService;
using tollis::test::TestAlarmAgent;
using tollis::test::waitUntil;

namespace {

// Times on 2030-01-07; the tests run with TZ=UTC, so the wall clock the
// calendar triggers match is UTC.
QDateTime at(int hour, int minute, int second = 0, int ms = 0)
{
    // Built with an explicit UTC zone, so comparing with the trigger dates the center reports
    // compares the same instant and zone.
    return QDateTime(QDate(2030, 1, 7), QTime(hour, minute, second, ms), QTimeZone::utc());
}

// A backend meeting needs no calendar to be allowed for alarms, as the rules test below shows, so
// these meetings arm without any calendar setup.
MeetEntity backendMeet(const QString &name, const QDateTime &start)
{
    MeetEntity meet;
    meet.metName = name;
    meet.metDate = start;
    meet.metSource = MeetSource::backend;
    return meet;
}

QStringList armedSet()
{
    // A missing key reads as the empty default, so a test sees an empty list before anything has
    // been armed.
    return Defaults::standard().stringList("armedAlarmIdentifiers", {});
}

QString soundsDir()
{
    return UserNotificationCenter::soundsDirectory();
}

class MeetAlarmUtilTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The recording service must be on the bus before a center is built; arming without a
        // service fails, as the test without one shows.
        ASSERT_TRUE(tollis::test::usePrivateSessionBus());
        service = std::make_unique<RecordingNotificationService>();
        ASSERT_TRUE(service->isRegistered());
        // Copied sounds arm fast; the tests about speech choose the voice.
        Defaults::standard().setString("meetAlarmMode", "hero");
        // With the injected clock the center computes triggers from clockNow rather than from real
        // time.
        installCenter(true);
    }

    void TearDown() override
    {
        // The current center is cleared before the member is reset, so the center is released
        // here; the service is reset after it.
        UserNotificationCenter::setCurrent(nullptr);
        center.reset();
        service.reset();
    }

    void installCenter(bool injectedClock)
    {
        UserNotificationCenter::Options options;
        if (injectedClock)
            options.clock = [this] { return clockNow.load(); };
        UserNotificationCenter::setCurrent(nullptr);
        center = std::make_shared<UserNotificationCenter>(options);
        UserNotificationCenter::setCurrent(center);
    }

    std::optional<QDateTime> triggerOf(const MeetEntity &meet) const
    {
        for (const auto &pending : center->pendingNotificationRequests()) {
            // Matched by the identifier MeetAlarmUtil derives from the meeting; no matching
            // request gives nullopt, and so does a request whose next trigger is empty.
            if (pending.request.identifier == MeetAlarmUtil::alarmIdentifier(meet))
                return pending.nextTriggerDate;
        }
        return std::nullopt;
    }

    // The center may read the clock from another thread while a test stores to it, so the moment
    // is guarded by a mutex. It starts three seconds before the 09:00 meetings.
    struct Clock
    {
        QDateTime load() const
        {
            std::lock_guard lock(mutex);
            return value;
        }
        void store(const QDateTime &v)
        {
            std::lock_guard lock(mutex);
            value = v;
        }
        mutable std::mutex mutex;
        QDateTime value = at(8, 59, 57);
    } clockNow;
    std::unique_ptr<RecordingNotificationService> service;
    std::shared_ptr<UserNotificationCenter> center;
};

// The steps show the rule: an alarm moves one minute past its start for each other alarm whose
// trigger lies exactly at that start, at most two minutes. For example, D at 11:00 finds C and B
// there and lands at 11:02.
TEST_F(MeetAlarmUtilTest, StaggersAlarmsThatShareAStartByOneMinutePerAlarmAtMostTwo)
{
    // A sample alarm added at 08:59:57 is due at exactly 09:00:00; being a
    // time-interval request, it never shifts a meeting.
    MeetAlarmUtil::previewSampleAlarm();
    // The sample is due at 09:00:00, the same moment as m1's start, yet m1 below still lands at
    // 09:00.
    ASSERT_EQ(center->pendingNotificationRequests().size(), 1);

    const MeetEntity m1 = backendMeet("One", at(9, 0)), m2 = backendMeet("Two", at(9, 0)),
                     m3 = backendMeet("Three", at(9, 0));
    const MeetEntity c = backendMeet("C", at(11, 0)), a = backendMeet("A", at(10, 59)),
                     b = backendMeet("B", at(10, 59)), d = backendMeet("D", at(11, 0)), e = backendMeet("E", at(11, 0));
    // A start of 12:00:30.700 triggers at 12:00:30, while the user info keeps the exact start.
    const MeetEntity fraction = backendMeet("Fraction", at(12, 0, 30, 700));
    struct Step
    {
        const char *why;
        // The steps hold references to the named meetings above, which outlive the array.
        const MeetEntity &meet;
        QDateTime expected;
    };
    const Step steps[] = {
        {"first at 09:00 lies at its start", m1, at(9, 0)},
        {"second is shifted by the first", m2, at(9, 1)},
        {"third: only the first lies exactly at 09:00", m3, at(9, 1)},
        {"re-arming does not shift against itself", m1, at(9, 0)},
        {"re-arming a shifted one keeps its minute", m2, at(9, 1)},
        {"C alone at 11:00", c, at(11, 0)},
        {"A alone at 10:59", a, at(10, 59)},
        {"B shifted onto 11:00", b, at(11, 0)},
        {"D: C and B lie at 11:00, two minutes", d, at(11, 2)},
        {"E: still two minutes at most", e, at(11, 2)},
        {"a fraction of a second is dropped", fraction, at(12, 0, 30)},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.why);
        // Each arming completes before its trigger is read, so every step sees the requests armed
        // by the steps before it.
        ASSERT_TRUE(MeetAlarmUtil::setAlarm(step.meet));
        EXPECT_EQ(triggerOf(step.meet), step.expected);
    }

    // One request per meeting (re-arming replaced), plus the sample; the
    // sample is never armed.
    EXPECT_EQ(center->pendingNotificationRequests().size(), 10);
    // Nine distinct meetings were armed, and re-arming m1 and m2 adds no second entry for either.
    EXPECT_EQ(armedSet().size(), 9);
    for (const QString &id : armedSet())
        EXPECT_FALSE(id.startsWith(MeetAlarmUtil::sampleIdentifierPrefix));

    // The user info keeps the start itself, fraction and all.
    for (const auto &pending : center->pendingNotificationRequests()) {
        if (pending.request.identifier == MeetAlarmUtil::alarmIdentifier(fraction)) {
            EXPECT_EQ(pending.request.content.userInfo.value("metName").toString(), "Fraction");
            // metDate is stored as seconds since the epoch in a double, so the 700 ms survive as a
            // fraction of a second.
            EXPECT_DOUBLE_EQ(pending.request.content.userInfo.value("metDate").toDouble(),
                             at(12, 0, 30, 700).toMSecsSinceEpoch() / 1000.0);
        }
    }
}

// Four meetings start at 09:00. Whichever arming reaches the staggering step first stays at 09:00,
// and each of the other three then finds exactly one alarm at 09:00, so all of them land at 09:01.
TEST_F(MeetAlarmUtilTest, ConcurrentArmingKeepsEveryIdentifierAndStaggersAsInTurn)
{
    // Spoken sounds take a while to render, so the armings meet at the
    // staggering step at about the same moment.
    Defaults::standard().setString("meetAlarmMode", "voice");
    std::vector<MeetEntity> meets;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < 4; ++i)
        meets.push_back(backendMeet(QStringLiteral("Meeting %1").arg(i), at(9, 0)));
    std::atomic<int> armed = 0;
    for (const MeetEntity &meet : meets) {
        // The meeting is copied into the closure, and armed counts the successful armings across
        // threads.
        threads.emplace_back(QThread::create([&armed, meet] { armed += MeetAlarmUtil::setAlarm(meet) ? 1 : 0; }));
        threads.back()->start();
    }
    for (auto &thread : threads)
        ASSERT_TRUE(thread->wait(30000));

    EXPECT_EQ(armed.load(), 4);
    // Four entries show that no concurrent write to armedAlarmIdentifiers overwrote another.
    EXPECT_EQ(armedSet().size(), 4);
    // Whatever the order: one alarm at the start, the others one minute later.
    QList<QDateTime> triggers;
    for (const MeetEntity &meet : meets)
        triggers.append(triggerOf(meet).value_or(QDateTime()));
    // Sorting makes the check independent of which thread armed first.
    std::sort(triggers.begin(), triggers.end());
    EXPECT_EQ(triggers, (QList<QDateTime>{at(9, 0), at(9, 1), at(9, 1), at(9, 1)}));
}

TEST_F(MeetAlarmUtilTest, WithoutANotificationServiceNothingIsArmedOrWritten)
{
    service.reset();
    const MeetEntity meet = backendMeet("Team sync", at(9, 0));
    // Voice mode would render a sound file; with the service gone, arming must fail before it
    // renders, requests or records anything.
    Defaults::standard().setString("meetAlarmMode", "voice");
    EXPECT_FALSE(MeetAlarmUtil::setAlarm(meet));
    MeetAlarmUtil::previewSampleAlarm();
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
    EXPECT_TRUE(armedSet().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(soundsDir()));
    // Without a service the alert style reads as None.
    EXPECT_EQ(MeetAlarmUtil::currentAlertStyle(), NotificationAlertStyle::None);
}

TEST_F(MeetAlarmUtilTest, AMeetingThatIsNotAllowedIsNeitherArmedNorAskedAbout)
{
    MeetEntity meet = backendMeet("Private", at(9, 0));
    meet.metSource = MeetSource::eventKit;
    meet.metCalendarIdentifier = "personal/home";
    // An eventKit meeting on a calendar that is neither enabled for alarms nor created in the app
    // is refused before authorization is asked for, so the status stays NotDetermined.
    EXPECT_FALSE(MeetAlarmUtil::setAlarm(meet));
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
    EXPECT_EQ(center->notificationSettings().authorizationStatus, NotificationAuthorizationStatus::NotDetermined);

    // An all-day or past meeting is not refused by arming itself.
    meet.metSource = MeetSource::backend;
    meet.metIsAllDay = true;
    meet.metDate = at(7, 0);
    // This meeting is all day and already started at the 08:59:57 clock, so isAlarmEligible would
    // reject it, yet setAlarm still arms it.
    EXPECT_TRUE(MeetAlarmUtil::setAlarm(meet));
}

// Arms two spoken alarms, a spoken sample and one hero alarm. cancelAlarm must then remove one
// meeting's request, file and armed entry, and cancelAllAlarms must clear the rest while keeping
// the theme sound.
TEST_F(MeetAlarmUtilTest, CancellingRemovesTheRequestTheSpokenFileAndTheArmedEntry)
{
    Defaults::standard().setString("meetAlarmMode", "voice");
    const MeetEntity one = backendMeet("One", at(9, 0)), two = backendMeet("Two", at(10, 0));
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(one));
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(two));
    MeetAlarmUtil::previewSampleAlarm();
    Defaults::standard().setString("meetAlarmMode", "hero");
    const MeetEntity three = backendMeet("Three", at(11, 0));
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(three));

    // A spoken alarm is rendered to meet-alarm-<identifier>.wav in the sounds directory; the
    // sample's file carries its preview identifier instead.
    const QString oneFile = soundsDir() + "/meet-alarm-" + MeetAlarmUtil::alarmIdentifier(one) + ".wav";
    const QString twoFile = soundsDir() + "/meet-alarm-" + MeetAlarmUtil::alarmIdentifier(two) + ".wav";
    ASSERT_TRUE(QFile::exists(oneFile));
    ASSERT_TRUE(QFile::exists(twoFile));
    ASSERT_EQ(QDir(soundsDir()).entryList({"meet-alarm-preview-sample-alarm-*.wav"}).size(), 1);
    // The hero alarm uses a theme file copied into the sounds directory rather than a file of its
    // own.
    ASSERT_TRUE(QFile::exists(soundsDir() + "/tollis-alarm-sound-hero.oga"));

    MeetAlarmUtil::cancelAlarm(one);
    EXPECT_FALSE(triggerOf(one).has_value());
    EXPECT_FALSE(QFile::exists(oneFile));
    EXPECT_FALSE(MeetAlarmUtil::isAlarmSetSync(one));
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSetSync(two));
    // Cancelling a meeting that has no request, file or armed entry must not disturb the others.
    MeetAlarmUtil::cancelAlarm(backendMeet("Never armed", at(9, 0))); // harmless

    // An alarm that already went off is still in the armed set.
    Defaults::standard().setStringList("armedAlarmIdentifiers", armedSet() << "0E3C2A5B-1111-4222-8333-944455556666");
    MeetAlarmUtil::cancelAllAlarms();
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
    EXPECT_TRUE(armedSet().isEmpty());
    // The key stays present, holding an empty list, rather than being removed.
    EXPECT_TRUE(Defaults::standard().stringList("armedAlarmIdentifiers").has_value());
    EXPECT_EQ(QDir(soundsDir()).entryList({"meet-alarm-*"}), QStringList());
    // Every meet-alarm file is deleted, but the copied theme sound is kept.
    EXPECT_TRUE(QFile::exists(soundsDir() + "/tollis-alarm-sound-hero.oga"));
}

// None of these strings is an identifier MeetAlarmUtil makes: path traversal forms, a foreign
// identifier and the empty string. None may yield a sound, and removing by them must delete
// nothing.
TEST_F(MeetAlarmUtilTest, SoundFilesAreNamedOnlyFromOurOwnIdentifiers)
{
    const MeetEntity meet = backendMeet("Team sync", at(9, 0));
    // A decoy file in the application's data folder catches any removal that reaches outside the
    // sounds directory.
    ASSERT_TRUE(AtomicFile::write(tollis::test::dataHome() + "/Tollis/keep.wav", "keep"));
    for (const char *foreign : {"../keep", "0e3c2a5b-1111-4222-8333-944455556666", "x/../../keep", ""}) {
        SCOPED_TRACE(foreign);
        EXPECT_FALSE(MeetAlarmUtil::synthesizeAlarmSound(meet, QString::fromUtf8(foreign)).has_value());
        MeetAlarmUtil::removeSoundFile(QString::fromUtf8(foreign));
    }
    EXPECT_TRUE(QFile::exists(tollis::test::dataHome() + "/Tollis/keep.wav"));
    // An identifier derived from a meeting does pass the ownership check.
    EXPECT_TRUE(MeetAlarmUtil::isOwnAlarmIdentifier(MeetAlarmUtil::alarmIdentifier(meet)));
}

TEST_F(MeetAlarmUtilTest, ASpeechToolThatFailsLeavesTheDefaultSound)
{
    Defaults::standard().setString("meetAlarmMode", "voice");
    const QByteArray path = qgetenv("PATH");
    // Narrowing PATH to the test home makes the speech step fail; arming must still succeed, with
    // the default sound.
    qputenv("PATH", QFile::encodeName(tollis::test::testHome()));
    const MeetEntity meet = backendMeet("Team sync", at(9, 0));
    const bool armed = MeetAlarmUtil::setAlarm(meet);
    // PATH is restored before any assertion, so a failed assertion cannot carry the narrowed PATH
    // into later tests.
    qputenv("PATH", path);
    ASSERT_TRUE(armed);
    const auto pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    EXPECT_EQ(pending.at(0).request.content.sound, NotificationSound::defaultSound());
}

TEST_F(MeetAlarmUtilTest, HeroAndFunkCopyTheirThemeSoundOnce)
{
    using Mode = tollis::meetings::MeetAlarmModeEnum;
    // Voice mode has no system sound; funk copies its source file into the sounds directory and
    // names it there.
    EXPECT_FALSE(MeetAlarmUtil::installedSystemSound(Mode::voice).has_value());
    EXPECT_EQ(MeetAlarmUtil::installedSystemSound(Mode::funk), QString("tollis-alarm-sound-funk.oga"));
    EXPECT_EQ(AtomicFile::read(soundsDir() + "/tollis-alarm-sound-funk.oga"),
              AtomicFile::read("/usr/share/sounds/freedesktop/stereo/bell.oga"));
    ASSERT_TRUE(AtomicFile::write(soundsDir() + "/tollis-alarm-sound-hero.oga", "mine"));
    // A hero file that already exists is kept as it is, as its "mine" contents show after the
    // call.
    EXPECT_EQ(MeetAlarmUtil::installedSystemSound(Mode::hero), QString("tollis-alarm-sound-hero.oga"));
    EXPECT_EQ(AtomicFile::read(soundsDir() + "/tollis-alarm-sound-hero.oga").value_or(""), QByteArray("mine"));
}

// The sentence is the saved template with every {event} replaced by the meeting name, or a default
// for the voice language when the template is empty. The name goes in verbatim, even when it looks
// like a command-line option.
TEST_F(MeetAlarmUtilTest, TheSpokenSentenceFollowsTheTemplateAndTheVoiceLanguage)
{
    const tollis::meetings::AlarmMessageApplication messages(
        std::make_shared<tollis::meetings::LocalAlarmMessageTemplateRepositoryImpl>());
    struct Case
    {
        const char *name;
        const char *language;
        const char *templateText;
        const char *meetName;
        const char *sentence;
    };
    const Case cases[] = {
        {"spanish without a template", "spanish", "", "Sync", "Tienes a Sync."},
        {"an empty name", "spanish", "", "", "Tienes a ."},
        {"english without a template", "english", "", "Team sync", "You have a Team sync."},
        {"the placeholder twice", "english", "{event}, then {event} again", "Review", "Review, then Review again"},
        {"a name that looks like an option", "english", "", "-w /tmp/x", "You have a -w /tmp/x."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Defaults::standard().setString("meetAlarmVoiceLanguage", c.language);
        // An empty template leaves the default sentence of the language in use.
        ASSERT_TRUE(messages.saveTemplate(c.templateText).ok());
        EXPECT_EQ(MeetAlarmUtil::spokenSentence(backendMeet(c.meetName, at(9, 0))), c.sentence);
    }
}

// On the wall clock, as the application and its agent run.
TEST_F(MeetAlarmUtilTest, SampleAlarmSpeaksAndGoesOffAboutThreeSecondsLaterWithoutBeingArmed)
{
    // Wall clock this time, so the center and the running agent agree on the moment.
    installCenter(false);
    TestAlarmAgent agent;
    ASSERT_TRUE(agent.isRunning());
    Defaults::standard().setString("meetAlarmMode", "voice");
    Defaults::standard().setString("meetAlarmVoiceLanguage", "english");

    const QDateTime called = QDateTime::currentDateTimeUtc();
    const qint64 calledMs = tollis::test::monotonicMs();
    MeetAlarmUtil::previewSampleAlarm();
    const QDateTime returned = QDateTime::currentDateTimeUtc();
    const auto pending = center->pendingNotificationRequests();
    ASSERT_EQ(pending.size(), 1);
    const QString identifier = pending.at(0).request.identifier;
    EXPECT_TRUE(identifier.startsWith("preview-sample-alarm-"));
    // The sample is never added to the armed set.
    EXPECT_TRUE(armedSet().isEmpty());
    // Three seconds after it was added, which happened during the call.
    ASSERT_TRUE(pending.at(0).nextTriggerDate.has_value());
    const QDateTime due = *pending.at(0).nextTriggerDate;
    // The due moment is three seconds after the request was added, which happened between called
    // and returned, so both moments bound it.
    EXPECT_GE(called.msecsTo(due), 3000);
    EXPECT_LE(returned.msecsTo(due), 3000);

    // "You have a Team sync." rendered by espeak-ng.
    const QString wav = soundsDir() + "/meet-alarm-" + identifier + ".wav";
    // More than 44 bytes means the WAV holds audio beyond its header.
    ASSERT_GT(QFileInfo(wav).size(), 44);
    EXPECT_EQ(pending.at(0).request.content.sound, NotificationSound::named("meet-alarm-" + identifier + ".wav"));

    // It goes off at that moment, not before and not long after.
    ASSERT_TRUE(waitUntil([&] { return !service->calls().isEmpty(); }, 10000));
    // Lateness is the delivery time on the monotonic clock minus the planned delay, both counted
    // from the call; for example, a delivery 3 050 ms after the call with a 3 000 ms delay is 50
    // ms late.
    const qint64 late = service->calls().at(0).receivedAtMs - calledMs - called.msecsTo(due);
    EXPECT_GE(late, -20);
    EXPECT_LE(late, 1500);
    EXPECT_EQ(service->calls().at(0).summary, "Team sync");
    EXPECT_EQ(agent.playedSounds(), QStringList{wav});
    EXPECT_TRUE(armedSet().isEmpty());
}

// Run by the next test as a process of its own: arms one meeting in the
// folders it is given, waits until the bus has started the agent, and ends.
TEST(MeetAlarmUtilHelper, ArmAndEnd)
{
    const QString dataHome = qEnvironmentVariable("TOLLIS_ALARM_HELPER_DATA_HOME");
    // In a normal test run the variable is unset, so the helper skips.
    if (dataHome.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    // The helper uses the parent test's data and config folders, so its alarm lands where the
    // parent looks for it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    qputenv("XDG_CONFIG_HOME", qgetenv("TOLLIS_ALARM_HELPER_CONFIG_HOME"));
    Defaults::standard().setString("meetAlarmMode", "hero");
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(backendMeet("Team sync", at(9, 0))));
    // The helper ends only once the agent's service name is on the bus, that is, after the bus has
    // started the agent.
    ASSERT_TRUE(waitUntil(
        [] {
            return QDBusConnection::sessionBus()
                .interface()
                ->isServiceRegistered(tollis::platform::notificationagent::agentService)
                .value();
        },
        30000));
}

// The agent starts with its clock at 08:59:57, and the helper arms a 09:00 meeting and exits.
// Moving the agent's clock to 09:00 must then give exactly one notification and one hero sound.
TEST_F(MeetAlarmUtilTest, AnAlarmArmedByAProcessThatEndedGoesOffAtItsMomentWithItsSoundOnce)
{
    tollis::test::ActivatableTestAgent agent(at(8, 59, 57));
    ASSERT_TRUE(agent.isInstalled());
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TOLLIS_ALARM_HELPER_DATA_HOME", tollis::test::dataHome());
    env.insert("TOLLIS_ALARM_HELPER_CONFIG_HOME", tollis::test::configHome());
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedChannels);
    // Runs this same binary, filtered to the helper test.
    helper.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=MeetAlarmUtilHelper.ArmAndEnd"});
    ASSERT_TRUE(helper.waitForFinished(60000));
    ASSERT_EQ(helper.exitCode(), 0);

    // The agent the helper woke looks at 8:59:57: nothing yet.
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    EXPECT_TRUE(service->calls().isEmpty());
    agent.setClock(at(9, 0));
    ASSERT_TRUE(waitUntil([&] { return service->calls().size() == 1; }));
    EXPECT_EQ(service->calls().at(0).summary, "Team sync");
    // The agent plays the sound just after it asked the service to show it.
    ASSERT_TRUE(waitUntil([&] { return !agent.playedSounds().isEmpty(); }));
    EXPECT_EQ(agent.playedSounds(), QStringList{soundsDir() + "/tollis-alarm-sound-hero.oga"});
    ASSERT_TRUE(tollis::test::runningAgentLooked());
    // Still one call after the agent looked again, so the alarm goes off only once.
    EXPECT_EQ(service->calls().size(), 1);
}

TEST(MeetAlarmUtilRules, AllowedEligibleAndDayArmed)
{
    // A separate Defaults file: the rules read only the prefs passed in, and the standard defaults
    // stay empty, as the overloads without prefs show.
    const Defaults prefs(tollis::test::configHome() + "/other-defaults.json");
    prefs.setStringList("alarmEnabledCalendarIdentifiers", {"work/main"});
    // Records the event as created in the app, which allows its meeting even on a calendar that is
    // not enabled.
    AppCreatedEventsStore::insert("personal/created.ics");

    auto meet = [](MeetSource source, const QString &calendar, const QString &original, QDateTime start,
                   bool allDay = false) {
        MeetEntity m;
        m.metSource = source;
        m.metCalendarIdentifier = calendar;
        m.metOriginalIdentifier = original;
        m.metDate = start;
        m.metIsAllDay = allDay;
        return m;
    };
    const QDateTime now = at(9, 0);
    const MeetEntity backend = meet(MeetSource::backend, "", "", now);
    const MeetEntity created = meet(MeetSource::eventKit, "personal/home", "personal/created.ics", now);
    const MeetEntity enabled = meet(MeetSource::eventKit, "work/main", "work/x.ics", now);
    const MeetEntity other = meet(MeetSource::eventKit, "personal/home", "personal/x.ics", now);
    const MeetEntity allDay = meet(MeetSource::backend, "", "", now, true);
    // One second before now already counts as started, so it is allowed but not eligible.
    const MeetEntity started = meet(MeetSource::backend, "", "", now.addSecs(-1));

    struct Case
    {
        const char *name;
        const MeetEntity &meet;
        bool allowed;
        bool eligible;
    };
    const Case cases[] = {
        {"backend", backend, true, true},
        {"created in the app, calendar not enabled", created, true, true},
        {"calendar enabled for alarms", enabled, true, true},
        {"other calendar", other, false, false},
        {"all day", allDay, true, false},
        {"started a second ago", started, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeetAlarmUtil::isAlarmAllowed(c.meet, prefs), c.allowed);
        EXPECT_EQ(MeetAlarmUtil::isAlarmEligible(c.meet, now, prefs), c.eligible);
    }
    // The enabled calendars come from the given defaults only.
    EXPECT_FALSE(MeetAlarmUtil::isAlarmAllowed(enabled));

    // An empty day has no alarm set.
    EXPECT_FALSE(MeetAlarmUtil::isDayAlarmSet({}, prefs));
    // A day whose only meeting is not allowed has no alarm set.
    EXPECT_FALSE(MeetAlarmUtil::isDayAlarmSet({other}, prefs));
    prefs.setStringList("armedAlarmIdentifiers",
                        {MeetAlarmUtil::alarmIdentifier(backend), MeetAlarmUtil::alarmIdentifier(enabled)});
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSetSync(backend, prefs));
    EXPECT_FALSE(MeetAlarmUtil::isAlarmSetSync(backend)); // the standard defaults hold nothing
    // The disallowed meeting is ignored, and every allowed one (backend, enabled) is armed, so the
    // day counts as set.
    EXPECT_TRUE(MeetAlarmUtil::isDayAlarmSet({other, backend, enabled}, prefs));
    // One allowed meeting that already started and was never armed.
    EXPECT_FALSE(MeetAlarmUtil::isDayAlarmSet({backend, started, enabled}, prefs));
}

} // namespace
