// Starts the application's real start-up and main window on the display the
// test command provides (Xvfb), keeps a picture of the window in the build
// folder, and checks what the window shows and how it reacts: to the mouse,
// to the keyboard (an open confirmation keeps it), and to a screen reader.
#include "AppClock.h"
#include "tollisApp.h"

#include <MeetAlarmNavigationPayload.h>
#include <Notifications/NotificationCenter.h>
#include <TasksApplicationFactory.h>
#include <TestEnvironment.h>
#include <UserDatabase.h>

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include "AccessibilityCheck.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::app::MeetAlarmNavigationPayload;
using tollis::app::tollisApp;
using tollis::platform::NotificationCenter;

using tollis::test::AccessibilityCheck;
using tollis::test::findItem;

namespace {

using tollis::test::isShown;

void clickRow(QQuickWindow *window, QQuickItem *row)
{
    ASSERT_TRUE(row);
    tollis::test::clickCentre(window, row);
}

using MainWindowTest = tollis::test::MainWindowFixture;

TEST_F(MainWindowTest, showsSidebarAndPlaceholderAndReactsToRowsAndSettingsCommand)
{
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    QQuickItem *root = window->contentItem();

    const QStringList rows = {QStringLiteral("sidebarRow-calendar"), QStringLiteral("sidebarRow-checklist"),
                              QStringLiteral("sidebarRow-book.closed")};
    const QStringList titles = {QStringLiteral("Schedule"), QStringLiteral("Projects"), QStringLiteral("Logbook")};
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, rows.first())); }));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QQuickItem *row = findItem(root, rows[i]);
        ASSERT_TRUE(isShown(row)) << qPrintable(rows[i]);
        EXPECT_EQ(row->property("text").toString(), titles[i]);
        EXPECT_FALSE(row->property("highlighted").toBool()) << "no row is selected at launch";
    }
    EXPECT_TRUE(isShown(findItem(root, QStringLiteral("detailPlaceholder"))));
    EXPECT_TRUE(isShown(findItem(root, QStringLiteral("miniCalendarView"))));
    EXPECT_TRUE(isShown(findItem(root, QStringLiteral("userProfileChipView"))));

    // The sidebar opens at its ideal width.
    EXPECT_NEAR(findItem(root, QStringLiteral("sidebar"))->width(), 264, 1);

    // The picture, kept as a build artifact.
    tollis::test::saveArtifact(window, QStringLiteral("main-window"));

    // A tap on the schedule row shows the schedule and highlights the row.
    QQuickItem *scheduleRow = findItem(root, rows.first());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      scheduleRow->mapToScene(QPointF(scheduleRow->width() / 2, scheduleRow->height() / 2)).toPoint());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, QStringLiteral("dailyEventsView"))); }));
    EXPECT_TRUE(scheduleRow->property("highlighted").toBool());
    EXPECT_FALSE(findItem(root, QStringLiteral("detailPlaceholder")));

    // Ctrl+, posts showUserSettings once per use and opens the settings
    // window.
    int posts = 0;
    QObject guard;
    NotificationCenter::instance()->observe(NotificationCenter::showUserSettings, &guard, [&](const QVariant &) { ++posts; });
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return posts == 1; }));
    QQuickWindow *settings = nullptr;
    ASSERT_TRUE(tollis::test::waitUntil([&] { return (settings = tollis::test::findWindow(QStringLiteral("userSettingsWindow"))); }));
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return posts == 2; }));
    EXPECT_EQ(tollis::test::findWindow(QStringLiteral("userSettingsWindow")), settings) << "a second use while open changes nothing";
    // Escape closes the window that has the focus, as a user's would: a
    // quickly drawn window is found before the display has activated it.
    settings->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, tollis::test::waitLimitMs));
    QTest::keyClick(settings, Qt::Key_Escape);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !tollis::test::findWindow(QStringLiteral("userSettingsWindow")); }));

    // Every screen loads; a tapped alarm brings the schedule back, which
    // takes the alarm over.
    clickRow(window, findItem(root, rows[1]));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, QStringLiteral("projectsView"))); }));
    clickRow(window, findItem(root, rows[2]));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, QStringLiteral("bitacoraView"))); }));
    EXPECT_FALSE(findItem(root, QStringLiteral("projectsView"))) << "the screen left is dropped";

    NotificationCenter::instance()->post(
        NotificationCenter::openMeetFromAlarm,
        QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Stand-up"), QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC)}));
    QQuickItem *schedule = nullptr;
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(schedule = findItem(root, QStringLiteral("dailyEventsView"))); }));
    auto *handOff = schedule->property("handOff").value<QObject *>();
    ASSERT_TRUE(handOff);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !handOff->property("hasPendingMeetNavigation").toBool(); }));
    EXPECT_EQ(schedule->property("viewModel").value<QObject *>()->property("selectedDate").toDateTime(),
              QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC));
    EXPECT_TRUE(scheduleRow->property("highlighted").toBool());

    // The sidebar toggle hides the sidebar and brings it back.
    QQuickItem *sidebar = findItem(root, QStringLiteral("sidebar"));
    clickRow(window, findItem(root, QStringLiteral("sidebarToggle")));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !sidebar->isVisible(); }));
    clickRow(window, findItem(root, QStringLiteral("sidebarToggle")));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return sidebar->isVisible(); }));
}

TEST_F(MainWindowTest, nothingHiddenIsInTheTreeOrTheTabChainAtStart)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitForItem(QStringLiteral("sidebarRow-calendar")));
    ASSERT_TRUE(waitForItem(QStringLiteral("detailPlaceholder")));

    AccessibilityCheck check(window);
    tollis::test::AccessibilityReport report;
    check.checkUnseen(report);
    check.checkTabOrder(report);
    EXPECT_TRUE(report.unseen.isEmpty()) << report.describe();
    EXPECT_FALSE(report.tabTrap) << report.describe();
    EXPECT_FALSE(report.tabOrder.isEmpty());
}

// The logbook's delete confirmation over the real screen, with a note stored
// for today: opened with the trash beside the note, it keeps the keyboard
// until Escape or Return, and Return deletes the note.
TEST_F(MainWindowTest, aConfirmationOverARealScreenKeepsTheKeyboard)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const tollis::app::AppClock::Override clock{QDateTime(QDate(2026, 5, 7), QTime(15, 0))};
    tollis::login::UserEntity user;
    user.usrFirstName = QStringLiteral("Ana");
    ASSERT_TRUE(tollis::login::UserDatabase().save(user).result);
    const auto made = tollis::tasks::TasksApplicationFactory::make(false, std::nullopt);
    const auto apps = made.dataAs<tollis::tasks::TasksApplicationFactory::Applications>();
    ASSERT_TRUE(apps);
    const tollis::tasks::ProjectEntity project{.prjUserId = QUuid::fromString(user.usrId), .prjName = QStringLiteral("Launch")};
    ASSERT_TRUE(apps->projects.newProject(project).result);
    const auto storedNotes = [&] {
        return apps->bitacora.getAllEntries(QUuid::fromString(user.usrId), project.prjId)
            .dataAs<QList<tollis::tasks::BitacoraEntryEntity>>()
            .value_or(QList<tollis::tasks::BitacoraEntryEntity>{})
            .size();
    };

    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    selectSidebarRow(QStringLiteral("book.closed"));
    QQuickItem *row = waitForItem(QStringLiteral("bitacoraRow-") + project.prjId.toString(QUuid::WithoutBraces));
    ASSERT_TRUE(row);
    QQuickItem *editor = findItem(row, QStringLiteral("bitacoraEditor"));
    ASSERT_TRUE(editor);
    tollis::test::clickCentre(window, editor);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return editor->hasActiveFocus(); }));
    tollis::test::typeText(window, QStringLiteral("Demo booked"));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return storedNotes() == 1; }));

    AccessibilityCheck check(window);
    tollis::test::OverlayUnderCheck confirmation;
    confirmation.open = [&] {
        // The trash shows while the note has the focus.
        if (!isShown(item(QStringLiteral("bitacoraTrashButton"))))
            tollis::test::clickCentre(window, editor);
        QQuickItem *trash = waitForItem(QStringLiteral("bitacoraTrashButton"));
        if (trash)
            tollis::test::clickCentre(window, trash);
    };
    confirmation.item = [&] { return item(QStringLiteral("bitacoraDeleteConfirmation")); };
    confirmation.confirmations = [&] { return storedNotes() == 0 ? 1 : 0; };
    const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(confirmation);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    EXPECT_EQ(keys.cycleNames(), (QStringList{QStringLiteral("Delete"), QStringLiteral("Cancel")})) << keys.describe();
    EXPECT_EQ(storedNotes(), 0) << "Return after the Tab round deleted the note";
    QLocale::setDefault(QLocale::c());
}

TEST_F(MainWindowTest, spanishSystemShowsSpanishSidebar)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    QQuickItem *row = waitForItem(QStringLiteral("sidebarRow-book.closed"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("text").toString(), QStringLiteral("Bitácora"));
    QLocale::setDefault(before);
}

// What the shell names, in each language the application ships.
struct ShellNames
{
    const char *language;
    QLocale locale;
    QStringList rows;
    QString menu;
    QString monthCalendar;
    QString hideSidebar;
    QString showSidebar;
};

void PrintTo(const ShellNames &names, std::ostream *out)
{
    *out << names.language;
}

class MainWindowAccessibilityTest : public tollis::test::MainWindowFixture, public testing::WithParamInterface<ShellNames>
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        QLocale::setDefault(GetParam().locale);
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QLocale::setDefault(m_locale);
    }

    [[nodiscard]] QObject *viewModel() const { return item(QStringLiteral("contentView"))->property("viewModel").value<QObject *>(); }

    [[nodiscard]] static bool showsFocusRing(QQuickItem *row) { return isShown(findItem(row, QStringLiteral("focusRing"))); }

    const QLocale m_locale;
};

TEST_P(MainWindowAccessibilityTest, everyControlIsNamedPressableAndReachedFromTheKeyboard)
{
    const ShellNames &names = GetParam();
    // On before the window exists, as when a screen reader is running.
    ASSERT_TRUE(AccessibilityCheck::activate());
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    QList<QQuickItem *> rows;
    for (const QString &symbol : {QStringLiteral("calendar"), QStringLiteral("checklist"), QStringLiteral("book.closed")}) {
        rows.append(waitForItem(QStringLiteral("sidebarRow-") + symbol));
        ASSERT_TRUE(rows.last()) << qPrintable(symbol);
    }
    QQuickItem *toggle = item(QStringLiteral("sidebarToggle"));
    QQuickItem *sidebar = item(QStringLiteral("sidebar"));
    QObject *model = viewModel();
    ASSERT_TRUE(toggle && sidebar && model);

    // What has no text of its own is named.
    EXPECT_EQ(AccessibilityCheck::itemFor(item(QStringLiteral("sidebarList"))).name, names.menu);
    const tollis::test::AccessibleItem calendar = AccessibilityCheck::itemFor(item(QStringLiteral("miniCalendarView")));
    EXPECT_EQ(calendar.name, names.monthCalendar);
    EXPECT_EQ(calendar.role, QAccessible::Grouping);
    EXPECT_EQ(AccessibilityCheck::itemFor(toggle).name, names.hideSidebar);

    // The rows from the keyboard: Tab lands on the first row, the arrows,
    // Home and End move, Enter and Space choose.
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, tollis::test::waitLimitMs));
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(window));
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_EQ(window->activeFocusItem(), rows[0]);
    EXPECT_TRUE(showsFocusRing(rows[0]));
    QTest::keyClick(window, Qt::Key_End);
    EXPECT_EQ(window->activeFocusItem(), rows[2]);
    EXPECT_TRUE(showsFocusRing(rows[2])) << "a move by key shows where the focus is";
    EXPECT_FALSE(showsFocusRing(rows[0]));
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(window->activeFocusItem(), rows[2]) << "the last row stays last";
    QTest::keyClick(window, Qt::Key_Up);
    EXPECT_EQ(window->activeFocusItem(), rows[1]);
    EXPECT_FALSE(model->property("hasSelection").toBool()) << "moving is not choosing";
    tollis::test::saveArtifact(window, QStringLiteral("main-window-keyboard-") + QLatin1String(names.language));
    QTest::keyClick(window, Qt::Key_Return);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(item(QStringLiteral("projectsView"))); }));
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(window->activeFocusItem(), rows[0]);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(item(QStringLiteral("dailyEventsView"))); }));
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Enter);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(item(QStringLiteral("projectsView"))); }));
    EXPECT_EQ(model->property("selectedRow").toInt(), 1);

    // The chosen row says so; the others do not.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(AccessibilityCheck::itemFor(rows[row]).state.selected, row == 1) << row;

    // Tab leaves the list for the month calendar below it, and Shift+Tab
    // comes back to the chosen row.
    QTest::keyClick(window, Qt::Key_Tab);
    EXPECT_TRUE(item(QStringLiteral("miniCalendarView"))->isAncestorOf(window->activeFocusItem()));
    QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window->activeFocusItem(), rows[1]);

    // The toggle through its press action, as a screen reader uses it; its
    // name says what the next press does.
    ASSERT_TRUE(AccessibilityCheck::press(toggle));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !sidebar->isVisible(); }));
    EXPECT_EQ(AccessibilityCheck::itemFor(toggle).name, names.showSidebar);
    ASSERT_TRUE(AccessibilityCheck::press(toggle));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return sidebar->isVisible(); }));
    EXPECT_EQ(AccessibilityCheck::itemFor(toggle).name, names.hideSidebar);

    // The shared check over the shell. The profile chip, the month grid and
    // the screens are checked by their own tests.
    AccessibilityCheck check(window);
    check.leaveOut(item(QStringLiteral("userProfileChipView")));
    check.leaveOut(item(QStringLiteral("miniCalendarView")));
    check.leaveOut(item(QStringLiteral("detailScreen")));
    check.setReset([model] {
        if (!model->property("isSidebarVisible").toBool())
            QMetaObject::invokeMethod(model, "toggleSidebar");
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    EXPECT_EQ(report.tabOrderNames(), (QStringList{names.rows[1], names.hideSidebar})) << report.describe();
    EXPECT_EQ(report.pressedNames(), (QStringList{names.rows[0], names.rows[1], names.rows[2], names.hideSidebar}))
        << report.describe();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, MainWindowAccessibilityTest,
    testing::Values(ShellNames{"en", QLocale(QLocale::English, QLocale::UnitedStates),
                               {QStringLiteral("Schedule"), QStringLiteral("Projects"), QStringLiteral("Logbook")},
                               QStringLiteral("Menu"), QStringLiteral("Month calendar"), QStringLiteral("Hide sidebar"),
                               QStringLiteral("Show sidebar")},
                    ShellNames{"es", QLocale(QLocale::Spanish, QLocale::Mexico),
                               {QStringLiteral("Agenda"), QStringLiteral("Proyectos"), QStringLiteral("Bitácora")},
                               QStringLiteral("Menú"), QStringLiteral("Calendario del mes"),
                               QStringLiteral("Ocultar la barra lateral"), QStringLiteral("Mostrar la barra lateral")}),
    [](const testing::TestParamInfo<ShellNames> &param) { return std::string(param.param.language); });

} // namespace
