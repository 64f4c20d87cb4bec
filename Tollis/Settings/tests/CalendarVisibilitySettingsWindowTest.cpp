// The calendars tab in a window under the virtual display: sources with
// their calendars (one without any), a hidden calendar, a title that looks
// like markup, the switches and the default-calendar menu driven as a user
// would, and the accessibility check in English and Spanish.
#include "AccessibilityCheck.h"
#include "CalendarVisibilityFixtures.h"
#include "CalendarVisibilitySettingsViewModel.h"
#include "CalendarVisibilityWriter.h"
#include "Color.h"
#include "DefaultCalendarStore.h"
#include "PreferencePaneHost.h"
#include "QuickTestHelpers.h"

#include <HiddenCalendarsStore.h>
#include <MeetSystemDesignEnum.h>
#include <QtPrinting.h>

#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

// Links the statically built Tollis QML plugin, so the host's `import Tollis` resolves without a
// plugin on disk.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::test;
using tollis::app::CalendarVisibilitySettingsViewModel;
using tollis::app::CalendarVisibilityWriter;
using tollis::app::DefaultCalendarStore;
using tollis::meetings::AlarmEnabledCalendarsStore;
using tollis::meetings::HiddenCalendarsStore;

namespace {

// Parameter of the per-language runs: which translation the pane opens in, and the accessible
// names expected when tabbing through it.
struct PaneNames
{
    // A translation code such as "en" or "es"; PreferencePaneHost::open loads
    // ":/i18n/tollis_<code>.qm" for it, and the instantiation below uses it as the test name's
    // suffix.
    const char *language;
    // Names in the order Tab reaches the controls: the show switch and then the alarm switch of
    // each row, top to bottom, then the default-calendar menu. Calendar titles stay untranslated
    // and unescaped.
    QStringList tabOrder;
};

// Shared by the TEST_F and TEST_P cases. Every test starts from SetUp's three calendars and
// stores, so switch states never carry over between tests.
class CalendarVisibilitySettingsWindowTest : public testing::TestWithParam<PaneNames>
{
protected:
    // Everything is written before any pane opens, so the view model's first load already sees the
    // calendars, the hidden set, the alarm set and the default.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // With a short delay, hiding a calendar finishes its alarm deactivation quickly. The first
        // test raises the delay to watch the state in between.
        CalendarVisibilityWriter::instance()->setDeactivationDelay(std::chrono::milliseconds(50));
        makeCalendar("Home/family", "Family", "#FF9500");
        makeCalendar("Home/launch", "<b>Launch</b> plans", "#AF52DE");
        // An unparseable colour, so the row must fall back to the default meeting colour.
        makeCalendar("Home/personal", "Personal", "not a colour");
        // An empty folder gives the second source, one that has no calendars.
        QDir().mkpath(calendarHome() + "/Subscriptions");
        // Only Personal starts hidden. ASSERT stops the test if the store cannot be written, since
        // every later check depends on it.
        ASSERT_TRUE(HiddenCalendarsStore::save({"Home/personal"}));
        AlarmEnabledCalendarsStore::save({"Home/family"});
        // The stored default, which the picker must show as "Family".
        DefaultCalendarStore::save(QStringLiteral("Home/family"));
    }

    void TearDown() override
    {
        // Waits up to 10 s for queued deactivations to drain, so none from this test is still
        // pending when the next SetUp writes the stores.
        EXPECT_TRUE(waitUntil([] { return CalendarVisibilityWriter::instance()->pendingDeactivations() == 0; }, 10000));
        QLocale::setDefault(QLocale::c());
    }

    // Registers the calendar account, opens the pane, takes its view model and waits up to 15 s
    // for loading to end and the list to show. Returns false at the first step that fails; the
    // no-account test opens the host directly to skip the registration.
    bool openPane(const QString &language = QStringLiteral("en"))
    {
        registerCalendarAccount();
        if (!host.open(QStringLiteral("CalendarVisibilitySettingsView"), language))
            return false;
        // Null when the pane exposes no view model; the && below then returns false before
        // anything dereferences it.
        model = host.viewModel<CalendarVisibilitySettingsViewModel>();
        return model && waitUntil([&] { return !model->isLoading(); }, 15000)
            && waitUntil([&] { return isShown(host.item("calendarsList")); });
    }

    QQuickItem *item(const QString &name) const { return host.item(name); }

    PreferencePaneHost host;
    // Belongs to the pane, not to the fixture; only valid while the host's view is open.
    CalendarVisibilitySettingsViewModel *model = nullptr;
};

TEST_F(CalendarVisibilitySettingsWindowTest, SourcesCalendarsSwitchesAndTheDefaultMenu)
{
    ASSERT_TRUE(openPane());
    // Clicks and key presses go to this window.
    QQuickWindow *window = &host.view();

    // Two sources, one of them without calendars, in the store's order.
    QQuickItem *home = item("calendarAccount-Home");
    QQuickItem *subscriptions = item("calendarAccount-Subscriptions");
    ASSERT_TRUE(waitUntil([&] { return isShown(home) && isShown(subscriptions); }));
    // A smaller scene y means Home is drawn above Subscriptions.
    EXPECT_LT(home->mapToScene({0, 0}).y(), subscriptions->mapToScene({0, 0}).y());
    EXPECT_FALSE(item("calendarsEmptyState")->isVisible());
    EXPECT_FALSE(item("calendarsLoadingIndicator")->isVisible());

    // Titles are shown as they are, never as markup; a colour file that
    // cannot be read gives the default meeting colour.
    QQuickItem *launch = item("calendarRow-Home/launch");
    // The title property holds the raw string, tags included, so markup is shown as text.
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->property("title").toString(), "<b>Launch</b> plans");
    EXPECT_EQ(findItem(item("calendarRow-Home/family"), "calendarDot")->property("color").value<QColor>(),
              QColor("#FF9500"));
    // The unreadable colour file gives MeetSystemDesignEnum's default colour.
    EXPECT_EQ(findItem(item("calendarRow-Home/personal"), "calendarDot")->property("color").value<QColor>(),
              QColor(tollis::meetings::MeetSystemDesignEnum::defaultColorHex()));

    // The hidden calendar's switch is off, the alarm-enabled one's alarm on;
    // the column labels stand over the switches.
    QQuickItem *showPersonal = item("activateSwitch-Home/personal");
    QQuickItem *alarmFamily = item("alarmSwitch-Home/family");
    ASSERT_TRUE(showPersonal && alarmFamily);
    EXPECT_FALSE(showPersonal->property("checked").toBool());
    EXPECT_TRUE(item("activateSwitch-Home/family")->property("checked").toBool());
    EXPECT_TRUE(alarmFamily->property("checked").toBool());
    // The scene x of the family alarm switch's centre. Launch's switch must sit within half a
    // pixel of it, so the alarm column lines up.
    const qreal alarmColumnCentre = alarmFamily->mapToScene({alarmFamily->width() / 2, 0}).x();
    EXPECT_NEAR(item("alarmSwitch-Home/launch")->mapToScene({alarmFamily->width() / 2, 0}).x(), alarmColumnCentre, 0.5);

    // On and off differ at a glance at three quarters of the size: the
    // accent fill against a pale track, the knob at opposite ends.
    const auto look = [&](const QString &name) {
        // Returns the track's drawn rectangle, its fill and the knob centre as a fraction of the
        // track width. For example, a track at x 100 with width 32 and a knob centre at 124 gives
        // 0.75 (on); a knob centre at 108 gives 0.25 (off).
        QQuickItem *track = item(name + "Track");
        QQuickItem *knob = item(name + "Knob");
        EXPECT_TRUE(track && knob) << qPrintable(name);
        const QRectF drawn = track->mapRectToScene(track->boundingRect());
        const qreal knobCentre = knob->mapToScene({knob->width() / 2, 0}).x();
        return std::tuple{drawn, track->property("color").value<QColor>(), (knobCentre - drawn.left()) / drawn.width()};
    };
    const auto [onRect, onColour, onKnob] = look("alarmSwitch-Home/family");
    const auto [offRect, offColour, offKnob] = look("activateSwitch-Home/personal");
    // Scene sizes, so scaling counts: the drawn on-track must be at least 28 by 16.
    EXPECT_GE(onRect.width(), 28);
    EXPECT_GE(onRect.height(), 16);
    EXPECT_EQ(onColour, tollis::app::Color::accent());
    EXPECT_LT(offColour.alphaF(), 0.5) << "off is a pale track, not a second filled one";
    EXPECT_GT(onKnob, 0.6);
    EXPECT_LT(offKnob, 0.4);

    // The menu offers every calendar, the hidden one too, and shows the
    // stored default.
    QQuickItem *picker = item("defaultCalendarPicker");
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->property("displayText").toString(), "Family");
    // A click opens the popup. Its "opened" state is polled because it opens asynchronously.
    clickCentre(window, picker);
    auto *popup = picker->property("popup").value<QObject *>();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(waitUntil([&] { return popup->property("opened").toBool(); }));
    // Three entries: Family, Launch and Personal, the hidden one included.
    EXPECT_EQ(picker->property("count").toInt(), 3);
    // Keeps an image of the window with the menu open, under "settings-calendars".
    saveArtifact(window, "settings-calendars");

    // Choosing the hidden calendar with the keyboard stores it.
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Return);
    // The choice is stored asynchronously, hence the wait on the store.
    ASSERT_TRUE(waitUntil([] { return DefaultCalendarStore::load() == QString("Home/personal"); }));
    EXPECT_EQ(picker->property("displayText").toString(), "Personal");

    // Clicking switches: shown again (and the widget told), alarms off.
    clickCentre(window, showPersonal);
    clickCentre(window, alarmFamily);
    ASSERT_TRUE(waitUntil([] {
        return HiddenCalendarsStore::load().isEmpty() && AlarmEnabledCalendarsStore::load().isEmpty();
    }));
    EXPECT_TRUE(showPersonal->property("checked").toBool());
    EXPECT_FALSE(alarmFamily->property("checked").toBool());

    // Hiding an alarm-enabled calendar: its alarm switch stays on and
    // usable, and goes off once the deactivation has run.
    clickCentre(window, alarmFamily);
    ASSERT_TRUE(waitUntil([] { return AlarmEnabledCalendarsStore::load() == QSet<QString>{"Home/family"}; }));
    // A one-second delay leaves time to check the alarm switch after the calendar is hidden but
    // before the deactivation runs.
    CalendarVisibilityWriter::instance()->setDeactivationDelay(std::chrono::milliseconds(1000));
    clickCentre(window, item("activateSwitch-Home/family"));
    EXPECT_TRUE(alarmFamily->property("checked").toBool());
    EXPECT_TRUE(alarmFamily->isEnabled());
    // The deactivation turns the switch off within 10 s and empties the alarm store.
    ASSERT_TRUE(waitUntil([&] { return !alarmFamily->property("checked").toBool(); }, 10000));
    EXPECT_TRUE(AlarmEnabledCalendarsStore::load().isEmpty());
}

TEST_F(CalendarVisibilitySettingsWindowTest, WithoutAnAccountTheCardSaysSo)
{
    // No calendar account is registered, so the pane loads no source at all.
    ASSERT_TRUE(host.open(QStringLiteral("CalendarVisibilitySettingsView")));
    model = host.viewModel<CalendarVisibilitySettingsViewModel>();
    ASSERT_TRUE(model);
    QQuickItem *empty = nullptr;
    // The assignment keeps the last item looked up, so the checks below use what the wait saw.
    ASSERT_TRUE(waitUntil([&] { return isShown(empty = item("calendarsEmptyState")); }, 15000));
    EXPECT_EQ(empty->property("text").toString(), "No calendars to show. Add a calendar account in Accounts.");
    EXPECT_FALSE(item("calendarsList")->isVisible());
    EXPECT_FALSE(item("defaultCalendarPicker")->isVisible());
}

TEST_P(CalendarVisibilitySettingsWindowTest, EveryControlIsNamedAndActsOnPress)
{
    const PaneNames &names = GetParam();
    ASSERT_TRUE(openPane(QString::fromLatin1(names.language)));
    QQuickItem *picker = item("defaultCalendarPicker");
    // The check drives the whole view but is limited to the hosted pane's items.
    AccessibilityCheck check(&host.view());
    check.setScope(host.pane());
    // The reset closes the menu and puts the switches back to SetUp's states: only Personal
    // hidden, and only Family with alarms.
    check.setReset([&] {
        QMetaObject::invokeMethod(picker->property("popup").value<QObject *>(), "close");
        model->setCalendarShown("Home/family", true);
        model->setCalendarShown("Home/launch", true);
        model->setCalendarShown("Home/personal", false);
        model->setAlarmEnabled("Home/family", true);
        model->setAlarmEnabled("Home/launch", false);
        model->setAlarmEnabled("Home/personal", false);
    });
    const AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // The names must appear in the language's tab order, as listed in the instantiation.
    EXPECT_EQ(report.tabOrderNames(), names.tabOrder) << report.describe();
}

TEST_P(CalendarVisibilitySettingsWindowTest, NoTwoControlsOverlapAndNoTextIsCutShort)
{
    ASSERT_TRUE(openPane(QString::fromLatin1(GetParam().language)));
    // Once the loaded rows have taken their places.
    ASSERT_TRUE(waitUntil([&] { return isShown(item("calendarRow-Home/personal")) && isShown(item("calendarAccount-Subscriptions")); }));
    ASSERT_TRUE(waitUntilLaidOut(&host.view()));
    // Both lists are empty when no controls overlap and no text is cut.
    EXPECT_EQ(overlappingControls(host.pane()), QStringList());
    EXPECT_EQ(cutTexts(host.pane()), QStringList());
}

// Runs each TEST_P once in English and once in Spanish. The name generator makes the test names
// end in "en" and "es".
INSTANTIATE_TEST_SUITE_P(
    Languages, CalendarVisibilitySettingsWindowTest,
    testing::Values(PaneNames{"en",
                              {"Show Family", "Alarms for Family", "Show <b>Launch</b> plans",
                               "Alarms for <b>Launch</b> plans", "Show Personal", "Alarms for Personal",
                               "Calendar for new events"}},
                    PaneNames{"es",
                              {"Mostrar Family", "Alarmas de Family", "Mostrar <b>Launch</b> plans",
                               "Alarmas de <b>Launch</b> plans", "Mostrar Personal", "Alarmas de Personal",
                               "Calendario para eventos nuevos"}}),
    [](const testing::TestParamInfo<PaneNames> &param) { return std::string(param.param.language); });

} // namespace
