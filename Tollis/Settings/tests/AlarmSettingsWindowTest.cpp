// The alarm tab in a window under the virtual display: its controls driven
// as a user would, the delete-all confirmation and the sheet's Escape, the
// accessibility check in English and Spanish (on the test command's bus,
// which has no notification service), and, on a private bus with a
// notification service that shows banners only, the sample alarm going off
// through the alarm agent with its spoken sound.
#include "AccessibilityCheck.h"
#include "AlarmSettingsViewModel.h"
#include "Color.h"
#include "DesktopSettings.h"
#include "PreferencePaneHost.h"
#include "QuickTestHelpers.h"
#include "ScreenChecks.h"

#include <AlarmMessageApplication.h>
#include <LocalAlarmMessageTemplateRepositoryImpl.h>

#include <Defaults/Defaults.h>
#include <NotificationTestBus.h>
#include <QtPrinting.h>
#include <TestAlarmAgent.h>
#include <UserNotifications/UserNotificationCenter.h>

#include <QFileInfo>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::test;
using tollis::app::AlarmSettingsViewModel;
using tollis::app::DesktopSettings;
using tollis::platform::Defaults;
using tollis::platform::UserNotificationCenter;

namespace {

tollis::meetings::AlarmMessageApplication messages()
{
    return tollis::meetings::AlarmMessageApplication(
        std::make_shared<tollis::meetings::LocalAlarmMessageTemplateRepositoryImpl>());
}

struct PaneNames
{
    const char *language;
    QStringList tabOrder;
    // The delete-all confirmation's buttons, in Tab order.
    QStringList confirmation;
};

class AlarmSettingsWindowTest : public testing::TestWithParam<PaneNames>
{
protected:
    void SetUp() override
    {
        Defaults::standard().setString("meetAlarmMode", "voice");
        Defaults::standard().setString("meetAlarmVoiceLanguage", "english");
        ASSERT_TRUE(messages().saveTemplate("Time for {event}").ok());
    }

    void TearDown() override { UserNotificationCenter::setCurrent(nullptr); }

    // Opens the pane and waits until its start has read the style.
    bool openPane(AlarmSettingsViewModel::AlertStyle style, const QString &language = QStringLiteral("en"))
    {
        if (!host.open(QStringLiteral("AlarmSettingsView"), language))
            return false;
        model = host.viewModel<AlarmSettingsViewModel>();
        return model && waitUntil([&] { return model->alertStyle() == style; })
            && waitUntil([&] { return model->alarmMessageTemplate() == "Time for {event}"; });
    }

    QQuickItem *item(const QString &name) const { return host.item(name); }

    // Picks the entry at `index` of a closed combo box from the keyboard.
    void pick(QQuickItem *comboBox, int index)
    {
        clickCentre(&host.view(), comboBox);
        auto *popup = comboBox->property("popup").value<QObject *>();
        ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
        const int from = comboBox->property("highlightedIndex").toInt();
        for (int i = from; i < index; ++i)
            QTest::keyClick(&host.view(), Qt::Key_Down);
        for (int i = from; i > index; --i)
            QTest::keyClick(&host.view(), Qt::Key_Up);
        QTest::keyClick(&host.view(), Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !popup->property("visible").toBool(); }));
    }

    PreferencePaneHost host;
    AlarmSettingsViewModel *model = nullptr;
};

TEST_F(AlarmSettingsWindowTest, ModeMessageAndTheDeleteAllConfirmation)
{
    ASSERT_TRUE(openPane(AlarmSettingsViewModel::AlertStyle::None));
    QQuickWindow *window = &host.view();

    // No notification service: the warning says so.
    ASSERT_TRUE(isShown(item("bannerStyleWarning")));
    EXPECT_EQ(item("bannerStyleWarningText")->property("text").toString(),
              "No notification service is running on this desktop, so alarms cannot be shown. Check the desktop's "
              "notification settings.");
    EXPECT_TRUE(item("voiceLanguage-1")->property("checked").toBool());

    // Hero hides the voice's rows and the warning, and is stored.
    pick(item("alarmModePicker"), 1);
    ASSERT_TRUE(waitUntil([] { return Defaults::standard().string("meetAlarmMode") == QString("hero"); }));
    EXPECT_FALSE(item("voiceLanguageRow")->isVisible());
    EXPECT_FALSE(item("alarmMessageSection")->isVisible());
    EXPECT_FALSE(item("bannerStyleWarning")->isVisible());
    pick(item("alarmModePicker"), 0);
    ASSERT_TRUE(waitUntil([] { return Defaults::standard().string("meetAlarmMode") == QString("voice"); }));
    ASSERT_TRUE(isShown(item("alarmMessageSection")));

    // The language as a segmented choice.
    clickCentre(window, item("voiceLanguage-0"));
    ASSERT_TRUE(waitUntil([] { return Defaults::standard().string("meetAlarmVoiceLanguage") == QString("spanish"); }));
    EXPECT_TRUE(item("voiceLanguage-0")->property("checked").toBool());
    EXPECT_FALSE(item("voiceLanguage-1")->property("checked").toBool());

    // A message without the whole placeholder: the line turns red, the
    // stored message stays; completing it stores it.
    QQuickItem *field = item("alarmMessageField");
    QQuickItem *line = item("alarmMessageLine");
    clickCentre(window, field);
    QTest::keyClick(window, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(window, Qt::Key_Backspace);
    const QColor warning = tollis::app::Color().warningTextColor();
    ASSERT_TRUE(waitUntil([&] { return line->property("color").value<QColor>() == warning; }));
    EXPECT_EQ(line->property("text").toString(), "The message must contain {event}, written exactly like that.");
    EXPECT_EQ(messages().getTemplate(), "Time for {event}");
    typeText(window, "nt} ");
    ASSERT_TRUE(waitUntil([] { return messages().getTemplate() == "Time for {event}"; }));
    ASSERT_TRUE(waitUntil([&] { return line->property("color").value<QColor>() != warning; }));
    EXPECT_EQ(field->property("text").toString(), "Time for {event} ");
    EXPECT_EQ(line->property("text").toString(),
              "Write {event} where the meeting's name goes. Leave it empty to hear the standard sentence.");

    // Delete all asks first; Escape closes only the confirmation.
    clickCentre(window, item("deleteAllAlarmsButton"));
    QQuickItem *confirmation = item("alarmDeleteAllConfirmation");
    ASSERT_TRUE(waitUntil([&] { return isShown(confirmation); }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(confirmation->isVisible());
    EXPECT_EQ(host.sheetEscapes(), 0);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(host.sheetEscapes(), 1) << "without the confirmation Escape is the sheet's";

    clickCentre(window, item("deleteAllAlarmsButton"));
    ASSERT_TRUE(waitUntil([&] { return isShown(confirmation); }));
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_FALSE(confirmation->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !model->isDeletingAllAlarms(); }));
}

TEST_P(AlarmSettingsWindowTest, EveryControlIsNamedAndActsOnPress)
{
    const PaneNames &names = GetParam();
    int settingsOpened = 0;
    const DesktopSettings::Override desktop({[](const QString &name) { return QStringLiteral("/opt/bin/") + name; },
                                             [&settingsOpened](const DesktopSettings::Command &) {
                                                 ++settingsOpened;
                                                 return true;
                                             }});
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    ASSERT_TRUE(openPane(AlarmSettingsViewModel::AlertStyle::None, QString::fromLatin1(names.language)));
    AccessibilityCheck check(&host.view());
    check.setScope(host.pane());
    check.setReset([&] {
        QMetaObject::invokeMethod(item("alarmModePicker")->property("popup").value<QObject *>(), "close");
        model->cancelDeleteAll();
        model->chooseAlarmMode(int(AlarmSettingsViewModel::AlarmMode::Voice));
        model->chooseVoiceLanguage(int(AlarmSettingsViewModel::VoiceLanguage::English));
        waitUntil([&] { return !model->isPreviewingSample(); }, 30000);
    });
    const AccessibilityReport report = check.run();
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_TRUE(report.isClean()) << report.describe();
    EXPECT_EQ(report.tabOrderNames(), names.tabOrder) << report.describe();
    EXPECT_EQ(settingsOpened, 1);
}

// The fullest state (the voice's rows and the warning) in each language:
// every text whole and nothing drawn over anything else.
TEST_P(AlarmSettingsWindowTest, NoTwoControlsOverlapAndNoTextIsCutShort)
{
    const QString language = QString::fromLatin1(GetParam().language);
    ASSERT_TRUE(openPane(AlarmSettingsViewModel::AlertStyle::None, language));
    ASSERT_TRUE(isShown(item("bannerStyleWarning")));
    ASSERT_TRUE(isShown(item("alarmMessageSection")));
    ASSERT_TRUE(waitUntilLaidOut(&host.view()));
    EXPECT_EQ(overlappingControls(host.pane()), QStringList());
    EXPECT_EQ(cutTexts(host.pane()), QStringList());
    saveArtifact(&host.view(), QStringLiteral("settings-alarm-") + language);
}

// The delete-all confirmation holds the keyboard while open: Tab goes round
// its two buttons, Escape cancels from either and gives the keyboard back to
// "Remove all alarms", Return confirms after a full round; once the removal
// runs, the keyboard is on a control a user can see.
TEST_P(AlarmSettingsWindowTest, TheDeleteAllConfirmationHasTheKeyboard)
{
    ASSERT_TRUE(openPane(AlarmSettingsViewModel::AlertStyle::None, QString::fromLatin1(GetParam().language)));
    QQuickWindow *window = &host.view();
    int removals = 0;
    QObject::connect(model, &AlarmSettingsViewModel::isDeletingAllAlarmsChanged, model, [&] {
        if (model->isDeletingAllAlarms())
            ++removals;
    });
    QQuickItem *deleteAll = item("deleteAllAlarmsButton");
    AccessibilityCheck check(window);
    OverlayUnderCheck confirmation;
    confirmation.open = [&] {
        waitUntil([&] { return deleteAll->isEnabled(); });
        clickCentre(window, deleteAll);
    };
    confirmation.item = [&] { return item("alarmDeleteAllConfirmation"); };
    confirmation.confirmations = [&] { return removals; };
    const OverlayKeyboardReport keys = check.checkOverlay(confirmation);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    EXPECT_EQ(keys.cycleNames(), GetParam().confirmation) << keys.describe();
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(host.sheetEscapes(), 0) << "Escape was the confirmation's";

    ASSERT_TRUE(waitUntil([&] { return !model->isDeletingAllAlarms(); }));
    EXPECT_TRUE(waitUntil([&] { return keyboardOnShownControl(window); })) << "after the removal";

    // Cancelled, the keyboard is back where it was.
    clickCentre(window, deleteAll);
    ASSERT_TRUE(waitUntil([&] { return isShown(item("alarmDeleteAllConfirmation")); }));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return deleteAll->hasActiveFocus(); }));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AlarmSettingsWindowTest,
    testing::Values(PaneNames{"en",
                              {"Alarm sound", "Spanish", "English", "Play a sample alarm", "Remove all alarms",
                               "Spoken message", "Open notification settings"},
                              {"Remove all", "Cancel"}},
                    PaneNames{"es",
                              {"Sonido de la alarma", "Español", "Inglés", "Reproducir una alarma de prueba",
                               "Eliminar todas las alarmas", "Mensaje hablado", "Abrir ajustes de notificaciones"},
                              {"Eliminar todas", "Cancelar"}}),
    [](const testing::TestParamInfo<PaneNames> &param) { return std::string(param.param.language); });

// On a bus of its own, with a notification service that shows banners only
// and the alarm agent with a recording sound player.
TEST_F(AlarmSettingsWindowTest, TheSampleGoesOffThroughTheAgentAboutThreeSecondsLater)
{
    ASSERT_TRUE(usePrivateSessionBus());
    RecordingNotificationService service(QStringList{"body"});
    ASSERT_TRUE(service.isRegistered());
    UserNotificationCenter::setCurrent(std::make_shared<UserNotificationCenter>());
    TestAlarmAgent agent;
    ASSERT_TRUE(agent.isRunning());

    ASSERT_TRUE(openPane(AlarmSettingsViewModel::AlertStyle::Banner));
    QQuickWindow *window = &host.view();
    ASSERT_TRUE(isShown(item("bannerStyleWarning")));
    EXPECT_EQ(item("bannerStyleWarningText")->property("text").toString().left(36),
              "Your desktop shows Tollis notificati");
    saveArtifact(window, "settings-alarm");

    const qint64 pressed = monotonicMs();
    clickCentre(window, item("sampleAlarmButton"));
    EXPECT_TRUE(isShown(item("sampleAlarmButtonBusy")));
    EXPECT_FALSE(item("sampleAlarmButton")->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return !service.calls().isEmpty(); }, 15000));
    const qint64 after = service.calls().at(0).receivedAtMs - pressed;
    EXPECT_GE(after, 2900);
    EXPECT_LE(after, 8000);
    EXPECT_EQ(service.calls().at(0).summary, "Team sync");
    EXPECT_FALSE(item("sampleAlarmButtonBusy")->isVisible());

    ASSERT_TRUE(waitUntil([&] { return !agent.playedSounds().isEmpty(); }));
    const QString played = agent.playedSounds().at(0);
    EXPECT_TRUE(QFileInfo(played).fileName().startsWith("meet-alarm-preview-sample-alarm-"));
    EXPECT_GT(QFileInfo(played).size(), 44) << "a WAV with more than its header";
    EXPECT_EQ(Defaults::standard().stringList("armedAlarmIdentifiers", {}), QStringList());
}

} // namespace
