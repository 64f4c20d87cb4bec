// The alarm tab's state over the real stores and the real notification
// center, on a private bus with a recording notification service that
// shows alerts (actions and persistence), banners only, or is absent.
#include "AlarmSettingsViewModel.h"
#include "DesktopSettings.h"
#include "MeetAlarmUtil.h"

#include <AlarmMessageApplication.h>
#include <LocalAlarmMessageTemplateRepositoryImpl.h>

#include <Defaults/Defaults.h>
#include <NotificationTestBus.h>
#include <Paths/AtomicFile.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <UserNotifications/UserNotificationCenter.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using tollis::app::AlarmSettingsViewModel;
using tollis::app::DesktopSettings;
using tollis::app::MeetAlarmUtil;
using tollis::platform::Defaults;
using tollis::platform::UserNotificationCenter;
using tollis::test::RecordingNotificationService;
using tollis::test::waitUntil;

namespace tollis::app {
// A command asked for reads as the command line it stands for.
void PrintTo(const DesktopSettings::Command &command, std::ostream *os)
{
    *os << '"' << (QStringList{command.program} + command.arguments).join(QLatin1Char(' ')).toStdString() << '"';
}
} // namespace tollis::app

using Mode = AlarmSettingsViewModel::AlarmMode;
using Language = AlarmSettingsViewModel::VoiceLanguage;
using Style = AlarmSettingsViewModel::AlertStyle;

namespace {

// The notification services runService can put on the private bus. Alerts registers a
// RecordingNotificationService with its default capabilities. BannersOnly registers one built with
// only the "body" capability. Absent registers nothing, so the center finds no service at all.
enum class Service { Alerts, BannersOnly, Absent };

// Builds a new message application over a new local template repository on every call. Each save
// or read in these tests therefore goes through the store itself, never through a copy the pane
// may hold.
tollis::meetings::AlarmMessageApplication messages()
{
    return tollis::meetings::AlarmMessageApplication(
        std::make_shared<tollis::meetings::LocalAlarmMessageTemplateRepositoryImpl>());
}

// Raw bytes of the standard defaults file, or an empty array when it cannot be read. Two reads
// compare equal exactly when nothing was written in between, even if the file never existed.
QByteArray settingsFile()
{
    return tollis::platform::AtomicFile::read(Defaults::standard().fileName()).value_or(QByteArray());
}

class AlarmSettingsViewModelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The English translation must be installed before any pane is built, so the expected
        // English strings such as the placeholder error match what the pane produces.
        ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/tollis_en.qm")));
        QCoreApplication::installTranslator(&translator);
        // The private bus comes before the center is made, so the center and the services from
        // runService meet on the same bus. A failed assertion here stops the test before its body
        // runs.
        ASSERT_TRUE(tollis::test::usePrivateSessionBus());
        center = std::make_shared<UserNotificationCenter>();
        UserNotificationCenter::setCurrent(center);
    }

    // Undoes SetUp: the current center is cleared first so nothing reaches it afterwards, then the
    // recording service leaves the bus, then the translator is removed.
    void TearDown() override
    {
        UserNotificationCenter::setCurrent(nullptr);
        service.reset();
        QCoreApplication::removeTranslator(&translator);
    }

    // Resets before building, so the previous service is gone from the bus before a new one
    // registers. With Absent the pointer stays null and nothing is asserted. A failed ASSERT here
    // returns only from this helper, not from the calling test.
    void runService(Service kind)
    {
        service.reset();
        if (kind == Service::Alerts)
            service = std::make_unique<RecordingNotificationService>();
        else if (kind == Service::BannersOnly)
            service = std::make_unique<RecordingNotificationService>(QStringList{"body"});
        if (service) {
            ASSERT_TRUE(service->isRegistered());
        }
    }

    // A pane as the sheet makes it, once its start has read everything.
    std::unique_ptr<AlarmSettingsViewModel> openPane()
    {
        auto pane = std::make_unique<AlarmSettingsViewModel>();
        // The spy is connected before start() because the first reading can finish inside start()
        // itself. A spy attached afterwards would miss that emission.
        QSignalSpy started(pane.get(), &AlarmSettingsViewModel::startFinished);
        pane->start();
        // EXPECT, not ASSERT, because this helper returns a value. On timeout the pane is still
        // handed back and the test carries on with it.
        EXPECT_TRUE(waitUntil([&] { return started.count() == 1; }));
        return pane;
    }

    static void editAndWait(AlarmSettingsViewModel &pane, const QString &text)
    {
        // Counts saves from just before the edit. The first alarmMessageSaved after it ends the
        // wait, so the checks that follow see a finished save.
        QSignalSpy saved(&pane, &AlarmSettingsViewModel::alarmMessageSaved);
        pane.editAlarmMessage(text);
        ASSERT_TRUE(waitUntil([&] { return saved.count() >= 1; }));
    }

    // A member, not a local, so it outlives the installTranslator call that refers to it until
    // TearDown removes it.
    QTranslator translator;
    // Kept so tests can inspect pending notification requests on the same center the pane uses.
    std::shared_ptr<UserNotificationCenter> center;
    std::unique_ptr<RecordingNotificationService> service;
};

// The warning should show only in voice mode, with a message that is not blank, under a style
// other than Alert. Each service gives the key the pane should report, and the Absent case uses
// its own key.
TEST_F(AlarmSettingsViewModelTest, TheWarningNeedsNoAlertsTheVoiceAndAVisibleMessage)
{
    struct StyleCase
    {
        const char *name;
        Service service;
        Style style;
        const char *warningKey;
    };
    const StyleCase styles[] = {
        {"actions and persistence: alerts", Service::Alerts, Style::Alert, "meet-alarm-banner-style-warning"},
        {"showing only: banners", Service::BannersOnly, Style::Banner, "meet-alarm-banner-style-warning"},
        {"no service: none, said plainly", Service::Absent, Style::None, "meet-alarm-no-notifications-warning"},
    };
    struct Row
    {
        const char *name;
        Mode mode;
        const char *message;
        bool warnsUnlessAlerts;
    };
    // warnsUnlessAlerts holds whether the row warns under a non-alert style. An invalid message
    // still counts as a visible one; blanks and empty do not.
    const Row rows[] = {
        {"voice and a message", Mode::Voice, "Hi {event}", true},
        {"hero", Mode::Hero, "Hi {event}", false},
        {"funk", Mode::Funk, "Hi {event}", false},
        {"voice, only blanks and line breaks", Mode::Voice, " \n\t ", false},
        {"voice, empty", Mode::Voice, "", false},
        {"voice, an invalid message still counts", Mode::Voice, "no placeholder", true},
    };
    for (const StyleCase &style : styles) {
        SCOPED_TRACE(style.name);
        // Each style restarts the service and stores a fresh template before its pane exists, so
        // the style and message are read at start.
        runService(style.service);
        ASSERT_TRUE(messages().saveTemplate("Hi {event}").ok());

        auto pane = std::make_unique<AlarmSettingsViewModel>();
        QSignalSpy started(pane.get(), &AlarmSettingsViewModel::startFinished);
        // Before the first reading nothing warns, whatever the system says.
        // (Looked at before the start: a quick pool can finish the reading
        // within start() itself.)
        EXPECT_EQ(pane->alertStyle(), Style::Alert);
        EXPECT_FALSE(pane->showsBannerStyleWarning());
        pane->start();
        ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
        // The default Alert seen before start must give way to the style the running service
        // reports.
        EXPECT_EQ(pane->alertStyle(), style.style);
        EXPECT_EQ(pane->bannerStyleWarningKey(), style.warningKey);

        // The rows run in turn on one pane, each changing mode and message. Under BannersOnly,
        // "voice and a message" gives true && (Banner != Alert), so it warns. The same row under
        // Alerts gives false, so it does not.
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            pane->chooseAlarmMode(int(row.mode));
            editAndWait(*pane, row.message);
            EXPECT_EQ(pane->showsBannerStyleWarning(), row.warnsUnlessAlerts && style.style != Style::Alert);
        }
    }
}

// Activation should refresh only the alert style. The message, mode and language stored in the
// meantime must not reach the open pane.
TEST_F(AlarmSettingsViewModelTest, BecomingActiveRereadsOnlyTheStyle)
{
    runService(Service::Alerts);
    ASSERT_TRUE(messages().saveTemplate("Hi {event}").ok());
    auto pane = openPane();
    ASSERT_EQ(pane->alertStyle(), Style::Alert);
    EXPECT_FALSE(pane->showsBannerStyleWarning());

    // Meanwhile, elsewhere: banners only, and other stored choices.
    runService(Service::BannersOnly);
    // Changed in the stores after opening. A reread of any of these would show in the checks
    // below.
    ASSERT_TRUE(messages().saveTemplate("Other {event}").ok());
    Defaults::standard().setString("meetAlarmMode", "funk");
    Defaults::standard().setString("meetAlarmVoiceLanguage", "english");

    // Emitted by hand on the application object, as if the application came to the front.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    ASSERT_TRUE(waitUntil([&] { return pane->alertStyle() == Style::Banner; }));
    EXPECT_TRUE(pane->showsBannerStyleWarning());
    // Still the values read at opening. Spanish is what an unset language reads as.
    EXPECT_EQ(pane->alarmMessageTemplate(), "Hi {event}");
    EXPECT_EQ(pane->alarmMode(), Mode::Voice);
    EXPECT_EQ(pane->alarmVoiceLanguage(), Language::Spanish);

    // Going inactive reads nothing.
    runService(Service::Alerts);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    // A read set off would have ended and been applied by now.
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(pane->alertStyle(), Style::Banner);
}

TEST_F(AlarmSettingsViewModelTest, OpeningShowsTheStoredChoicesAndWritesNothing)
{
    struct Case
    {
        const char *name;
        const char *settings;
        Mode mode;
        Language language;
        const char *message;
    };
    // The third case stores a mode in the wrong letter case, a number as the language and a
    // non-template value. Every one of them must read as its default, without an error.
    const Case cases[] = {
        {"stored choices", R"({"meetAlarmMode": "funk", "meetAlarmVoiceLanguage": "english"})", Mode::Funk,
         Language::English, ""},
        {"nothing stored", "{}", Mode::Voice, Language::Spanish, ""},
        {"damaged values read as the defaults",
         R"({"meetAlarmMode": "Funk", "meetAlarmVoiceLanguage": 3, "Meetings.AlarmMessageTemplateDatabase.template": "not data"})",
         Mode::Voice, Language::Spanish, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the file directly, bypassing the defaults API, so the test controls its exact
        // bytes.
        ASSERT_TRUE(tollis::platform::AtomicFile::write(Defaults::standard().fileName(), c.settings));
        const QByteArray before = settingsFile();
        auto pane = openPane();
        EXPECT_EQ(pane->alarmMode(), c.mode);
        EXPECT_EQ(pane->alarmVoiceLanguage(), c.language);
        EXPECT_EQ(pane->alarmMessageTemplate(), c.message);
        EXPECT_TRUE(pane->alarmMessageError().isEmpty());
        // Unchanged bytes show that opening wrote back neither defaults nor corrections.
        EXPECT_EQ(settingsFile(), before);
    }

    // A stored message shows, with the hint; opening stores it no again.
    ASSERT_TRUE(messages().saveTemplate(" Stand-up: {event} ").ok());
    const QByteArray before = settingsFile();
    // Saved with surrounding blanks, the message shows without them, and opening again leaves the
    // file byte for byte as before.
    auto pane = openPane();
    EXPECT_EQ(pane->alarmMessageTemplate(), "Stand-up: {event}");
    EXPECT_EQ(settingsFile(), before);
}

TEST_F(AlarmSettingsViewModelTest, WhatIsTypedOrChosenBeforeTheStoredValuesArriveStands)
{
    Defaults::standard().setString("meetAlarmMode", "funk");
    ASSERT_TRUE(messages().saveTemplate("Stored {event}").ok());
    AlarmSettingsViewModel pane;
    QSignalSpy started(&pane, &AlarmSettingsViewModel::startFinished);
    pane.start();
    // Both the choice and the edit happen after start() but before startFinished is awaited. The
    // stored "funk" and "Stored {event}" arriving later must not overwrite them.
    pane.chooseAlarmMode(int(Mode::Hero));
    pane.editAlarmMessage("Typed {event}");
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    EXPECT_EQ(pane.alarmMode(), Mode::Hero);
    EXPECT_EQ(pane.alarmMessageTemplate(), "Typed {event}");
    // The typed message reaches the store eventually, and the chosen mode is stored as "hero".
    ASSERT_TRUE(waitUntil([] { return messages().getTemplate() == "Typed {event}"; }));
    EXPECT_EQ(Defaults::standard().string("meetAlarmMode"), "hero");
}

TEST_F(AlarmSettingsViewModelTest, ChoicesAreStoredInTheOrderMadeAndTheNextPaneShowsThem)
{
    auto pane = openPane();
    pane->chooseAlarmMode(int(Mode::Hero));
    pane->chooseVoiceLanguage(int(Language::English));
    pane->chooseAlarmMode(int(Mode::Funk));
    // Index 7 matches no language, so the earlier English stands. Funk, the last mode chosen,
    // hides the voice options.
    pane->chooseVoiceLanguage(7); // no such language: nothing
    EXPECT_FALSE(pane->showsVoiceOptions());
    // The pane is destroyed before the next one opens, so the next pane can only show what was
    // written to the store.
    pane.reset();

    auto next = openPane();
    EXPECT_EQ(next->alarmMode(), Mode::Funk);
    EXPECT_EQ(next->alarmVoiceLanguage(), Language::English);
    EXPECT_EQ(Defaults::standard().string("meetAlarmMode"), "funk");
    EXPECT_EQ(Defaults::standard().string("meetAlarmVoiceLanguage"), "english");
}

TEST_F(AlarmSettingsViewModelTest, TheMessageIsStoredTrimmedOnlyWithItsPlaceholder)
{
    auto pane = openPane();
    struct Case
    {
        const char *name;
        const char *typed;
        bool accepted;
        const char *stored; // what the store holds afterwards
    };
    // The cases share one pane and one store. A rejected case leaves the store holding the last
    // accepted message, "Hi {event}" from the blanks-around case. That is why every case after it
    // expects that value as stored.
    const Case cases[] = {
        {"empty", "", true, ""},
        {"blanks and a line break store the empty message", " \n", true, ""},
        {"the placeholder twice", "{event}{event}", true, "{event}{event}"},
        {"blanks around are not stored", " Hi {event} ", true, "Hi {event}"},
        {"other letter case", "{Event}", false, "Hi {event}"},
        {"spaces inside the braces", "{ event }", false, "Hi {event}"},
        {"partly typed", "{even", false, "Hi {event}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        editAndWait(*pane, c.typed);
        EXPECT_EQ(pane->alarmMessageError().isEmpty(), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(pane->alarmMessageError(), "The message must contain {event}, written exactly like that.");
        }
        EXPECT_EQ(messages().getTemplate(), c.stored);
        // The field keeps what was typed, blanks and all.
        EXPECT_EQ(pane->alarmMessageTemplate(), c.typed);

        // Return saves again, with the same outcome.
        QSignalSpy saved(pane.get(), &AlarmSettingsViewModel::alarmMessageSaved);
        // Submitting saves the current text again. The spy, created fresh each round, must see
        // exactly one save with the same outcome as the edit.
        pane->submitAlarmMessage();
        ASSERT_TRUE(waitUntil([&] { return saved.count() == 1; }));
        EXPECT_EQ(pane->alarmMessageError().isEmpty(), c.accepted);
        EXPECT_EQ(messages().getTemplate(), c.stored);
    }

    // Typing fast: every keystroke saves, in order; the last one wins.
    for (const char *typed : {"T", "Ti", "Time", "Time {", "Time {event", "Time {event}"})
        pane->editAlarmMessage(typed);
    ASSERT_TRUE(waitUntil([&] { return messages().getTemplate() == "Time {event}"; }));
    ASSERT_TRUE(waitUntil([&] { return pane->alarmMessageError().isEmpty(); }));
}

// With no service, the sample still keeps the pane busy for at least 400 ms but schedules nothing
// on the center.
TEST_F(AlarmSettingsViewModelTest, TheSampleKeepsTheButtonBusyForAtLeastFourHundredMilliseconds)
{
    runService(Service::Absent);
    auto pane = openPane();
    const qint64 pressed = tollis::test::monotonicMs();
    pane->previewSample();
    EXPECT_TRUE(pane->isPreviewingSample());
    // A second press while busy must not start another preview. Only the first press timestamp is
    // measured.
    pane->previewSample(); // the disabled button: no second preview
    ASSERT_TRUE(waitUntil([&] { return !pane->isPreviewingSample(); }));
    EXPECT_GE(tollis::test::monotonicMs() - pressed, 400);
    // Without a notification service nothing is scheduled.
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
}

TEST_F(AlarmSettingsViewModelTest, RemovingAllAlarmsLeavesNoneButKeepsTheThemeSounds)
{
    runService(Service::Alerts);
    // The mode is changed between the two setAlarm calls, so Review is armed in voice mode and
    // Planning in hero mode. Voice is then set again for the sample.
    Defaults::standard().setString("meetAlarmMode", "voice");
    Defaults::standard().setString("meetAlarmVoiceLanguage", "english");
    auto meet = [](const QString &name, int hour) {
        tollis::meetings::MeetEntity m;
        m.metName = name;
        m.metDate = QDateTime(QDate(2030, 1, 7), QTime(hour, 0), QTimeZone::utc());
        m.metSource = tollis::meetings::MeetSource::backend;
        return m;
    };
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(meet("Review", 9)));
    Defaults::standard().setString("meetAlarmMode", "hero");
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(meet("Planning", 10)));
    Defaults::standard().setString("meetAlarmMode", "voice");
    auto pane = openPane();
    pane->previewSample();
    // Up to 30 seconds are allowed here, longer than the other waits.
    ASSERT_TRUE(waitUntil([&] { return !pane->isPreviewingSample(); }, 30000));
    const QDir sounds(UserNotificationCenter::soundsDirectory());
    // Three requests: the two armed meetings plus the sample. Two meet-alarm WAV files are
    // expected among the sounds.
    ASSERT_EQ(center->pendingNotificationRequests().size(), 3);
    ASSERT_EQ(sounds.entryList({"meet-alarm-*.wav"}).size(), 2);

    // Cancelling the confirmation changes nothing.
    pane->requestDeleteAll();
    EXPECT_TRUE(pane->isShowingDeleteAllConfirmation());
    // Cancelling hides the confirmation and leaves all three requests in place.
    pane->cancelDeleteAll();
    EXPECT_FALSE(pane->isShowingDeleteAllConfirmation());
    EXPECT_EQ(center->pendingNotificationRequests().size(), 3);

    pane->requestDeleteAll();
    // Once confirmed, the confirmation closes and the removal is reported as running at once.
    pane->confirmDeleteAll();
    EXPECT_FALSE(pane->isShowingDeleteAllConfirmation());
    EXPECT_TRUE(pane->isDeletingAllAlarms());
    ASSERT_TRUE(waitUntil([&] { return !pane->isDeletingAllAlarms(); }));
    EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
    EXPECT_EQ(Defaults::standard().stringList("armedAlarmIdentifiers"), QStringList());
    // Every meet-alarm file of any extension must be gone, and the armed identifiers list emptied.
    // The hero theme sound must remain.
    EXPECT_EQ(sounds.entryList({"meet-alarm-*"}), QStringList());
    EXPECT_TRUE(sounds.exists("tollis-alarm-sound-hero.oga"));
}

TEST_F(AlarmSettingsViewModelTest, TheWarningsButtonPlaysOneSampleOnlyWhenTheSettingsOpened)
{
    runService(Service::BannersOnly);
    Defaults::standard().setString("meetAlarmMode", "hero");
    // The lookup installed below prefixes "/opt/bin/", which is where this program path comes
    // from.
    const DesktopSettings::Command gnomeSettings{"/opt/bin/gnome-control-center", {"notifications"}};
    struct Case
    {
        const char *name;
        const char *desktop;
        bool starts;
        // The programs it asks to start.
        QList<DesktopSettings::Command> tried;
        bool opens;
    };
    // Three outcomes. On Hyprland no command is asked for at all. On GNOME with a failing start
    // the command is asked for, but no sample follows. Only a successful start on GNOME plays one
    // sample.
    const Case cases[] = {
        {"no settings known for this desktop", "Hyprland", true, {}, false},
        {"the settings program does not start", "GNOME", false, {gnomeSettings}, false},
        {"the desktop's settings program starts", "GNOME", true, {gnomeSettings}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every start asked for, whether or not it started.
        QList<DesktopSettings::Command> asked;
        // The first function resolves program names, and the second records every command asked
        // for and reports c.starts. The Override stays in force for one iteration.
        const DesktopSettings::Override desktop(
            {[](const QString &name) { return QStringLiteral("/opt/bin/") + name; },
             [&asked, &c](const DesktopSettings::Command &command) {
                 asked.append(command);
                 return c.starts;
             }});
        // Set before the pane opens and unset right after the press, so no later case or test sees
        // it.
        qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        auto pane = openPane();

        pane->openNotificationSettings();
        qunsetenv("XDG_CURRENT_DESKTOP");
        EXPECT_EQ(asked, c.tried);
        if (!c.opens) {
            // The sample starts at once when it starts at all.
            EXPECT_FALSE(pane->isPreviewingSample());
            EXPECT_TRUE(center->pendingNotificationRequests().isEmpty());
            continue;
        }
        EXPECT_TRUE(pane->isPreviewingSample());
        ASSERT_TRUE(waitUntil([&] { return !pane->isPreviewingSample(); }));
        const auto pending = center->pendingNotificationRequests();
        ASSERT_EQ(pending.size(), 1);
        // One pending request, marked as a sample by its identifier. With no language stored its
        // title is the Spanish one.
        EXPECT_TRUE(pending.at(0).request.identifier.startsWith(MeetAlarmUtil::sampleIdentifierPrefix));
        EXPECT_EQ(pending.at(0).request.content.title, "Sync con el equipo");
    }
}

TEST_F(AlarmSettingsViewModelTest, WorkThatOutlivesThePaneLeavesItAlone)
{
    runService(Service::Alerts);
    Defaults::standard().setString("meetAlarmMode", "hero");
    auto pane = openPane();
    pane->previewSample();
    pane->editAlarmMessage("Bye {event}");
    // The pane is destroyed while the preview and the save are still in flight. Both must still
    // complete afterwards.
    pane.reset();
    // The sample is still scheduled and the message still stored.
    ASSERT_TRUE(waitUntil([&] { return messages().getTemplate() == "Bye {event}"; }));
    ASSERT_TRUE(waitUntil([&] { return center->pendingNotificationRequests().size() == 1; }));

    pane = openPane();
    pane->requestDeleteAll();
    pane->confirmDeleteAll();
    // Likewise, a confirmed removal finishes without its pane, and every pending request is
    // cleared.
    pane.reset();
    ASSERT_TRUE(waitUntil([&] { return center->pendingNotificationRequests().isEmpty(); }));
}

} // namespace
