// The schedule's projects pane in a window of its own on the virtual
// display, over the real local stores of a stored local user: ticking,
// renaming with Enter, deleting from the context menu and adding daily
// tasks, and deleting a list's completed tasks after the confirmation.
// Pictures of the main states go to the artifacts folder.
#include "ScheduleProjectsPaneViewModel.h"
#include "TaskItem.h"
#include "tollisApp.h"

#include <LocalTaskBackend.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <UserDatabase.h>

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

#include "AccessibilityCheck.h"
#include "MainWindowFixture.h"
#include "QuickTestHelpers.h"
#include "ScreenChecks.h"

#include <Notifications/NotificationCenter.h>

#include <gtest/gtest.h>

// Links the statically built Tollis QML module into the test, so that the host's `import Tollis`
// resolves without looking for a plugin on disk.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::tasks::DailyTaskEntity;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::test::findItem;
using tollis::test::waitUntil;

namespace {

// The pane sits alone in a 380 by 760 window. JavaScript months count from zero, so `new
// Date(2026, 11, 14, 15, 30)` is 14 December 2026. That is the same day `seed()` gives the daily
// tasks, so the pane opens on a day that has three of them. `SetUp` finds the pane by its
// objectName.
const QByteArray hostQml = R"(
import QtQuick
import Tollis

Rectangle {
    width: 380
    height: 760
    color: palette.window

    ScheduleProjectsPaneView {
        objectName: "pane"
        anchors.fill: parent
        selectedDate: new Date(2026, 11, 14, 15, 30)
    }
}
)";

class ScheduleProjectsPaneWindowTest : public testing::Test
{
protected:
    // The order matters: language and locale first, then the stored user and its data, then the
    // QML. The pane's first load then finds the data already in the stores and shows it in the
    // chosen language.
    void SetUp() override
    {
        // The application's own style, as users have it.
        tollisApp::prepareProcess();
        // `locale()` and `translations()` are virtual. The language suite swaps both before
        // anything is loaded.
        QLocale::setDefault(locale());
        ASSERT_TRUE(m_translator.load(translations()));
        QCoreApplication::installTranslator(&m_translator);
        tollis::login::UserEntity user;
        user.usrFirstName = "Ana";
        // `m_userId` comes from the saved user. Every seeded project and daily task belongs to
        // that id.
        ASSERT_TRUE(tollis::login::UserDatabase().save(user).result);
        m_userId = QUuid::fromString(user.usrId);
        seed();

        // The host is written as a file in the test home and loaded from there by URL.
        const QString path = tollis::test::testHome() + QStringLiteral("/Host.qml");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(hostQml);
        file.close();
        // The engine is prepared before `setSource`, so the host's QML is compiled by an engine
        // that is already set up.
        tollisApp::prepareEngine(*m_view.engine());
        m_view.setSource(QUrl::fromLocalFile(path));
        // On failure, the first QML error is printed with the assertion.
        ASSERT_EQ(m_view.status(), QQuickView::Ready) << qPrintable(m_view.errors().value(0).toString());
        m_view.show();
        // Key presses sent to the view only reach its items once the window is shown and active,
        // so both are waited for.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, tollis::test::waitLimitMs));
        m_view.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_view, tollis::test::waitLimitMs));
        QQuickItem *pane = findItem(m_view.rootObject(), QStringLiteral("pane"));
        ASSERT_TRUE(pane);
        // The view model is read from the pane's `viewModel` property. The QML side owns it; the
        // fixture only keeps the pointer.
        m_pane = pane->property("viewModel").value<ScheduleProjectsPaneViewModel *>();
        ASSERT_TRUE(m_pane);
        // Waits for the first day's job to finish. The later test that changes the date waits for
        // a count of 2.
        ASSERT_TRUE(waitUntil([&] { return !m_pane->isLoading() && m_pane->finishedDayJobs() == 1; }));
        // Clicks aim at points computed from geometry, so nothing starts before the layout
        // settles.
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
    }

    void TearDown() override
    {
        // Puts the default translator and the C locale back, so the next test in the process
        // starts from them.
        QCoreApplication::removeTranslator(&m_translator);
        QLocale::setDefault(QLocale::c());
    }

    [[nodiscard]] virtual QString translations() const { return QStringLiteral(":/i18n/tollis_en.qm"); }
    [[nodiscard]] virtual QLocale locale() const { return QLocale("en_US"); }

    // The item that has the keyboard now. Tests compare it with the control they expect to hold
    // the focus.
    [[nodiscard]] QQuickItem *focused() const { return m_view.activeFocusItem(); }

    // Tab, from where the keyboard is, until `target` has it.
    bool tabTo(const QQuickItem *target) { return tollis::test::tabTo(&m_view, target); }

    // Three projects. Website relaunch has a default list with four tasks, two of them done. Home
    // is shown every day and has a non-default list with one done task. Reading list has two
    // non-default lists and no tasks. The day also gets three daily tasks, two open and one done.
    void seed()
    {
        // `made` is const, so the `prjId` the lists use is the one the entity had when it was
        // built, not one the store hands back.
        const auto project = [&](const char *name, bool everyDay = false) {
            const ProjectEntity made{.prjUserId = m_userId, .prjName = name, .prjShowEveryDay = everyDay};
            EXPECT_TRUE(m_stores.projectRepository->new_(made).result);
            return made;
        };
        const auto list = [&](const ProjectEntity &owner, const char *name, bool isDefault) {
            const TaskListEntity made{.prjId = owner.prjId, .talName = name, .talIsDefault = isDefault};
            EXPECT_TRUE(m_stores.taskListRepository->new_(made).result);
            return made;
        };
        const auto task = [&](const TaskListEntity &owner, const char *title, bool done = false) {
            EXPECT_TRUE(m_stores.taskRepository->new_({.prjId = owner.prjId, .talId = owner.talId, .tasTitle = title, .tasIsDone = done}).result);
        };
        const ProjectEntity website = project("Website relaunch");
        m_launch = list(website, "Launch checklist", true);
        task(m_launch, "Write the press release");
        task(m_launch, "Book the photographer");
        task(m_launch, "Choose the domain", true);
        task(m_launch, "Order the banner", true);
        // Home is created with `everyDay` true, and its only list is not the default.
        const TaskListEntity errands = list(project("Home", true), "Errands", false);
        task(errands, "Buy paint", true);
        const ProjectEntity reading = project("Reading list");
        list(reading, "Novels", false);
        list(reading, "Essays", false);
        // Start of 14 December 2026 in UTC, the day the host's `selectedDate` falls on.
        const QDateTime monday = QDate(2026, 12, 14).startOfDay(QTimeZone::utc());
        for (const auto &[title, done] : {std::pair("Stretch", false), std::pair("Answer Bea's email", false),
                                          std::pair("Water the plants", true)}) {
            const DailyTaskEntity made{.dtaUserId = m_userId, .dtaDate = monday, .dtaTitle = title, .dtaIsDone = done};
            EXPECT_TRUE(m_stores.dailyTaskRepository->new_(made).result);
            // Keyed by title, so tests can find a row by the id that its objectName carries.
            m_daily.insert(QString::fromUtf8(title), made);
        }
    }

    QQuickItem *item(const QString &name) const { return findItem(m_view.contentItem(), name); }
    // An item counts only once it is visible and has a width. If the wait runs out, the last
    // search result is returned, which may be null or an item not yet shown.
    QQuickItem *waitForItem(const QString &name) const
    {
        QQuickItem *found = nullptr;
        waitUntil([&] { return (found = item(name)) && found->isVisible() && found->width() > 0; });
        return found;
    }
    QQuickItem *inside(QQuickItem *parent, const QString &name) const { return findItem(parent, name); }
    // Rows are named "dailyTaskRow-" followed by the daily task's id as text.
    QQuickItem *dailyRow(const QString &title) const { return waitForItem("dailyTaskRow-" + uuidText(m_daily.value(title).dtaId)); }

    // Maps a point in the target's own coordinates to the scene, rounded to whole pixels for
    // `QTest`.
    QPoint pointIn(const QQuickItem *target, qreal x, qreal y) const { return target->mapToScene(QPointF(x, y)).toPoint(); }
    void click(const QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        tollis::test::clickCentre(&m_view, target, button);
    }
    void typeText(const QString &text) { tollis::test::typeText(&m_view, text); }

    // Reads what the view model holds, not the store, so it tells what the pane shows. The first
    // task with a matching title wins.
    std::optional<DailyTaskEntity> shownDaily(const QString &title) const
    {
        for (const DailyTaskEntity &task : m_pane->dailyTasks()) {
            if (task.dtaTitle == title)
                return task;
        }
        return std::nullopt;
    }

    void saveArtifact(const QString &name) { tollis::test::saveArtifact(&m_view, name); }

    QTranslator m_translator;
    tollis::tasks::test::LocalTaskBackend m_stores;
    QUuid m_userId;
    TaskListEntity m_launch;
    QHash<QString, DailyTaskEntity> m_daily;
    // Members are destroyed in reverse order, so the view and its pane go before `m_stores` and
    // the translator.
    QQuickView m_view;
    // Set in `SetUp` from the QML; not owned here.
    ScheduleProjectsPaneViewModel *m_pane = nullptr;
};

} // namespace

TEST_F(ScheduleProjectsPaneWindowTest, dailyTasksAreTickedRenamedDeletedAndAdded)
{
    ASSERT_TRUE(waitForItem("sectionTaskList"));
    // The note belongs to a project whose lists include no display list.
    EXPECT_TRUE(waitForItem("sectionNoListNote")) << "the project without a display list shows its note";
    saveArtifact("schedule-projects-pane");

    // Tick.
    QQuickItem *stretch = dailyRow("Stretch");
    ASSERT_TRUE(stretch);
    // Clicks the centre of the row's toggle.
    click(inside(stretch, "dailyTaskToggle"));
    ASSERT_TRUE(waitUntil([&] { return shownDaily("Stretch") && shownDaily("Stretch")->dtaIsDone; }));

    // Rename with Enter.
    QQuickItem *email = dailyRow("Answer Bea's email");
    ASSERT_TRUE(email && tollis::test::waitUntilLaidOut(&m_view));
    QQuickItem *text = inside(email, "inlineLabelText");
    // Double-clicks 4 pixels in from the left of the label, at half its height, so the point lands
    // on the text and starts inline editing.
    QTest::mouseDClick(&m_view, Qt::LeftButton, Qt::NoModifier, pointIn(text, 4, text->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return m_pane->dailyTaskSection()->isEditingTitle(m_daily.value("Answer Bea's email").dtaId); }));
    // Ctrl+A selects the old title, so the typed text replaces it rather than adding to it.
    QTest::keyClick(&m_view, Qt::Key_A, Qt::ControlModifier);
    typeText("Call Bea");
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownDaily("Call Bea").has_value(); }));
    // Enter both saves the title and leaves editing for that id.
    EXPECT_FALSE(m_pane->dailyTaskSection()->isEditingTitle(m_daily.value("Answer Bea's email").dtaId));

    // Right click at the row's far end, then delete.
    QQuickItem *plants = nullptr;
    // "Water the plants" is done, so its row only shows once the completed group is expanded.
    m_pane->dailyTaskSection()->setCompletedExpanded(true);
    ASSERT_TRUE(plants = dailyRow("Water the plants"));
    saveArtifact("daily-tasks");
    // The right click aims at the row's far end, so the row's width must be final first.
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
    // 4 pixels in from the row's right edge, at half its height.
    QTest::mouseClick(&m_view, Qt::RightButton, Qt::NoModifier, pointIn(plants, plants->width() - 4, plants->height() / 2));
    QQuickItem *deleteItem = waitForItem("dailyTaskDeleteItem");
    ASSERT_TRUE(deleteItem);
    click(deleteItem);
    ASSERT_TRUE(waitUntil([&] { return !shownDaily("Water the plants"); }));

    // Add.
    QQuickItem *addRow = waitForItem("dailyTaskAddRow");
    click(addRow);
    ASSERT_TRUE(waitUntil([&] { return inside(addRow, "addRowField")->hasActiveFocus(); }));
    typeText("Pay the rent");
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownDaily("Pay the rent").has_value(); }));
    // Three seeded, one deleted, one added: 3 − 1 + 1 = 3. The rename changes no count.
    EXPECT_EQ(m_pane->dailyTasks().size(), 3);
}

TEST_F(ScheduleProjectsPaneWindowTest, completedTasksGoAfterTheConfirmation)
{
    // The expected counts fit the Website relaunch list: four tasks, two done. So 2 are pending
    // and 2 are left afterwards.
    QQuickItem *section = waitForItem("scheduleProjectSection-" + uuidText(m_pane->workspace().at(0).id()));
    ASSERT_TRUE(section);
    QQuickItem *label = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (label = inside(section, "completedGroupLabel")) && label->isVisible(); }));
    // A right click on the group's label opens the menu that holds "deleteCompletedItem".
    click(label, Qt::RightButton);
    click(waitForItem("deleteCompletedItem"));
    QQuickItem *confirmation = waitForItem("completedTasksDeleteConfirmation");
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(m_pane->completedTasksPendingDeletion()->size(), 2);
    saveArtifact("delete-completed-confirmation");

    // Escape closes it; asked again, it is confirmed.
    QTest::keyClick(&m_view, Qt::Key_Escape);
    // Escape has to drop the pending tasks, not only hide the dialog. Otherwise the second request
    // below would start from a stale state.
    ASSERT_TRUE(waitUntil([&] { return !m_pane->hasCompletedTasksPendingDeletion(); }));
    click(label, Qt::RightButton);
    click(waitForItem("deleteCompletedItem"));
    click(waitForItem("deleteConfirmationConfirm"));
    // 4 − 2 = 2 tasks left once the deletion goes through.
    ASSERT_TRUE(waitUntil([&] { return !m_pane->hasCompletedTasksPendingDeletion() && m_pane->workspace().at(0).tasks.size() == 2; }));
    EXPECT_FALSE(m_pane->isCompletedTasksDeletionErrorShown());
    // `confirmation` was found while open. The same item must now be hidden.
    EXPECT_FALSE(confirmation->isVisible());
}

TEST_F(ScheduleProjectsPaneWindowTest, everyControlIsNamedAndTabbedInReadingOrder)
{
    QQuickItem *pane = item("pane");
    ASSERT_TRUE(waitForItem("sectionTaskList"));
    ASSERT_TRUE(dailyRow("Stretch"));
    ASSERT_TRUE(dailyRow("Answer Bea's email"));
    tollis::test::AccessibilityCheck check(&m_view);
    check.setScope(pane);
    // The task rows and the add rows have checks of their own.
    check.setReset([&] {
        if (QQuickItem *menu = item("dailyTaskMenu"))
            menu->setProperty("visible", false);
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // Three projects (the first with two open tasks, the second with only a
    // done one, the third without a list), then the day's two open tasks.
    const QStringList website{"Show or hide", "Mark as done", "Rename", "Mark as done", "Rename", "Show or hide", "Add task"};
    const QStringList home{"Show or hide", "Show or hide", "Add task"};
    const QStringList daily{"Mark as done", "Rename", "Mark as done", "Rename", "Show or hide", "Add daily task"};
    // The lone "Show or hide" between `home` and `daily` is the third project's, which has no list
    // and so no tasks or add row.
    EXPECT_EQ(report.tabOrderNames(), website + home + QStringList{"Show or hide"} + daily);

    QTranslator spanish;
    ASSERT_TRUE(spanish.load(QStringLiteral(":/i18n/tollis_es.qm")));
    QCoreApplication::removeTranslator(&m_translator);
    QCoreApplication::installTranslator(&spanish);
    // Re-evaluates translated bindings, so the names change without reloading the QML.
    m_view.engine()->retranslate();
    const QStringList names = check.run().tabOrderNames();
    // `m_translator` was removed above, and `TearDown` removes it again, which leaves nothing
    // installed.
    QCoreApplication::removeTranslator(&spanish);
    // The first run's presses ticked tasks and opened the add rows, so
    // fewer controls remain in the Tab order; every name that does is
    // Spanish.
    EXPECT_TRUE(names.contains("Mostrar u ocultar")) << qPrintable(names.join(", "));
    // Every English name from the first run must be gone, not just some.
    for (const QString &english : website + home + daily)
        EXPECT_FALSE(names.contains(english)) << qPrintable(english);
}

// One language the suite runs in.
struct PaneLanguage
{
    // Names the test instance and ends the artifact names.
    const char *name;
    const char *translations;
    const char *locale;
    // The pane's expected accessible name.
    const char *title;
    // The expected name of the add row and of its field.
    const char *addDailyTask;
    // The confirmation's buttons.
    QStringList confirmation;
};

// gtest prints a parameter through this; only the short name is shown.
void PrintTo(const PaneLanguage &language, std::ostream *out)
{
    *out << language.name;
}

// Runs the fixture's `SetUp` with each language's translator and locale through the overrides.
// `GetParam()` supplies the paths and names.
class ScheduleProjectsPaneLanguageTest : public ScheduleProjectsPaneWindowTest, public testing::WithParamInterface<PaneLanguage>
{
protected:
    [[nodiscard]] QString translations() const override { return QString::fromLatin1(GetParam().translations); }
    [[nodiscard]] QLocale locale() const override { return QLocale(QString::fromLatin1(GetParam().locale)); }
};

// From the keyboard alone, on a day without daily tasks: three typed one
// after another are all saved and the field keeps the keyboard; Return on
// the blank field closes it; a task ticked from the keyboard hands the
// keyboard to the next one.
TEST_P(ScheduleProjectsPaneLanguageTest, dailyTasksTypedIntoAnEmptyDayAreAllSavedAndTheKeyboardStays)
{
    QQuickItem *pane = item("pane");
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(pane).name, QString::fromUtf8(GetParam().title));
    // 15 December has no seeded daily tasks. Loading that day makes it the second finished day
    // job.
    pane->setProperty("selectedDate", QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    ASSERT_TRUE(waitUntil([&] { return m_pane->finishedDayJobs() == 2 && m_pane->dailyTasks().isEmpty(); }));
    QQuickItem *addRow = waitForItem("dailyTaskAddRow");
    // Reaches the add row by Tab alone, as a keyboard user would.
    ASSERT_TRUE(addRow && tabTo(addRow));
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(addRow).name, QString::fromUtf8(GetParam().addDailyTask));
    // Return on the add row opens its field and moves the keyboard into it.
    QTest::keyClick(&m_view, Qt::Key_Return);
    QQuickItem *field = inside(addRow, "addRowField");
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(field).name, QString::fromUtf8(GetParam().addDailyTask));
    for (const char *title : {"Stretch", "Read", "Walk"}) {
        typeText(title);
        QTest::keyClick(&m_view, Qt::Key_Return);
        // Waits for each save's relayout before typing the next title.
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
    }
    // `isAdding` false means no save is still under way.
    ASSERT_TRUE(waitUntil([&] { return m_pane->dailyTasks().size() == 3 && !addRow->property("isAdding").toBool(); }));
    QStringList titles;
    for (const DailyTaskEntity &task : m_pane->dailyTasks())
        titles << task.dtaTitle;
    // The tasks stay in the order they were typed.
    EXPECT_EQ(titles, (QStringList{"Stretch", "Read", "Walk"}));
    EXPECT_TRUE(field->hasActiveFocus());
    // Return on the now blank field closes it and hands the keyboard back to the add row.
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_FALSE(addRow->property("isEditing").toBool());
    EXPECT_TRUE(addRow->hasActiveFocus());

    // Dereferences `shownDaily`, so it must only be called for a title the pane shows.
    const auto toggleOf = [&](const QString &title) {
        const DailyTaskEntity task = *shownDaily(title);
        return inside(waitForItem("dailyTaskRow-" + uuidText(task.dtaId)), "dailyTaskToggle");
    };
    QQuickItem *stretch = toggleOf("Stretch");
    ASSERT_TRUE(tabTo(stretch));
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shownDaily("Stretch")->dtaIsDone; }));
    // After ticking, "Stretch" moves among the done tasks, and the keyboard is expected on the
    // next open task's toggle.
    EXPECT_TRUE(waitUntil([&] { return focused() == toggleOf("Read"); })) << tollis::test::keyboardAt(&m_view);
    saveArtifact(QStringLiteral("schedule-projects-pane-keyboard-") + QString::fromLatin1(GetParam().name));
}

// The pane in the states a user meets, in each language and in the dark:
// many projects and daily tasks, long names, and nothing at all. Where
// every text fits, none is cut short, and no two controls ever lie over one
// another.
TEST_P(ScheduleProjectsPaneLanguageTest, picturesOfTheMainStates)
{
    // The pane reads the account and its data again.
    const auto reload = [&](int projects) {
        // The pane reads the account and its data again when this notification is posted. `reload`
        // waits until the project count matches.
        tollis::platform::NotificationCenter::instance()->post(tollis::platform::NotificationCenter::userAccountDidChange);
        ASSERT_TRUE(waitUntil([&] { return !m_pane->isLoading() && m_pane->workspace().size() == projects; }));
    };
    const QDateTime monday = QDate(2026, 12, 14).startOfDay(QTimeZone::utc());
    // Six more projects, each with a default Inbox list and one task.
    for (int i = 1; i <= 6; ++i) {
        const ProjectEntity project{.prjUserId = m_userId, .prjName = QStringLiteral("Project %1").arg(i)};
        ASSERT_TRUE(m_stores.projectRepository->new_(project).result);
        const TaskListEntity list{.prjId = project.prjId, .talName = QStringLiteral("Inbox"), .talIsDefault = true};
        ASSERT_TRUE(m_stores.taskListRepository->new_(list).result);
        ASSERT_TRUE(m_stores.taskRepository->new_({.prjId = project.prjId, .talId = list.talId, .tasTitle = "Call the printer"}).result);
    }
    // Eight habits on Monday, plus the three seeded: eleven daily tasks.
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(m_stores.dailyTaskRepository->new_({.dtaUserId = m_userId, .dtaDate = monday, .dtaTitle = QStringLiteral("Habit %1").arg(i)}).result);
    const ProjectEntity wide{.prjUserId = m_userId, .prjName = "A project whose name is far longer than the pane is wide"};
    ASSERT_TRUE(m_stores.projectRepository->new_(wide).result);
    const TaskListEntity wideList{.prjId = wide.prjId, .talName = "A list with a long name too", .talIsDefault = true};
    ASSERT_TRUE(m_stores.taskListRepository->new_(wideList).result);
    ASSERT_TRUE(m_stores.taskRepository->new_({.prjId = wide.prjId, .talId = wideList.talId,
                                               .tasTitle = "A task whose title runs on past the end of the pane and is cut short"}).result);
    // 10 = 3 seeded + 6 numbered + 1 with the long name.
    reload(10);

    QQuickItem *pane = item("pane");
    QQuickItem *sections = item("scheduleProjectsSections");
    ASSERT_TRUE(sections);
    // Looked at once laid out: a relayout passes through overlaps.
    const auto checkLayout = [&](bool textsFit) {
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
        EXPECT_EQ(tollis::test::overlappingControls(pane), QStringList());
        if (textsFit)
            EXPECT_EQ(tollis::test::cutTexts(pane), QStringList());
    };
    const QString suffix = QStringLiteral("-") + QString::fromLatin1(GetParam().name);
    // Scrolls the sections to the top.
    sections->setProperty("contentY", 0);
    saveArtifact("schedule-projects-pane-many" + suffix);
    checkLayout(true);

    // Scrolls to the bottom, where the long-named project is. For example, 1200 of content in a
    // view 700 high gives a `contentY` of 500. Content shorter than the view clamps to 0.
    sections->setProperty("contentY", std::max(0.0, sections->property("contentHeight").toReal() - sections->height()));
    saveArtifact("schedule-projects-pane-long-texts" + suffix);
    // The long texts are meant to be cut there, so only overlaps are checked.
    checkLayout(false);

    {
        // The dark palette lasts until the end of this block.
        const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
        sections->setProperty("contentY", 0);
        saveArtifact("schedule-projects-pane-dark" + suffix);
        checkLayout(true);
    }

    // Someone without projects or daily tasks.
    tollis::login::UserEntity newcomer;
    newcomer.usrFirstName = "Noa";
    ASSERT_TRUE(tollis::login::UserDatabase().save(newcomer).result);
    // The reload must end with no projects at all, the state the empty-state items belong to.
    reload(0);
    ASSERT_TRUE(waitForItem("scheduleProjectsEmptyState"));
    ASSERT_TRUE(waitForItem("dailyTaskEmptyState"));
    saveArtifact("schedule-projects-pane-empty" + suffix);
    checkLayout(true);
}

// The pane's menus, checked while open the way a screen reader meets them;
// then the confirmation before a list's completed tasks go, from the
// keyboard: Tab goes round inside, Escape cancels from every stop, Return
// confirms after a round, and the keyboard then is on the list's add row.
TEST_P(ScheduleProjectsPaneLanguageTest, theMenusAndTheConfirmationWorkFromTheKeyboard)
{
    // Switches accessibility on for the process, so items expose what a screen reader would read.
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    QQuickItem *website = waitForItem("scheduleProjectSection-" + uuidText(m_pane->workspace().at(0).id()));
    ASSERT_TRUE(website && dailyRow("Stretch"));
    tollis::test::AccessibilityCheck check(&m_view);
    // The control to right-click, and the objectName of a menu item by which its menu is found.
    struct MenuCase
    {
        const char *name;
        std::function<QQuickItem *()> target;
        QString menuItem;
    };
    const std::vector<MenuCase> menus{
        {"dailyTask", [&] { return dailyRow("Stretch"); }, QStringLiteral("dailyTaskDeleteItem")},
        {"task", [&] { return inside(website, "taskRow-" + uuidText(m_pane->workspace().at(0).tasks.at(0).tasId)); },
         QStringLiteral("taskMenuDelete")},
        {"completedGroup", [&] { return inside(website, "completedGroupLabel"); }, QStringLiteral("deleteCompletedItem")},
    };
    for (const MenuCase &c : menus) {
        SCOPED_TRACE(c.name);
        // Does nothing if the menu is already open, so the reset can call it after any press.
        const auto open = [&] {
            if (QQuickItem *shown = item(c.menuItem); shown && shown->isVisible())
                return;
            QQuickItem *target = c.target();
            ASSERT_TRUE(target);
            click(target, Qt::RightButton);
            ASSERT_TRUE(waitForItem(c.menuItem));
        };
        open();
        tollis::test::AccessibilityCheck menuCheck(&m_view);
        // Limits the check to the popup of the menu that the item's `menu` property names.
        menuCheck.setScope(tollis::test::popupItemOf(item(c.menuItem)->property("menu").value<QObject *>()));
        // Deleting is checked by its own tests; here its item is named.
        menuCheck.skipPress(item(c.menuItem));
        menuCheck.setReset([&] {
            // A press may have reached the confirmation. Cancelling drops its pending tasks before
            // the menu opens again.
            m_pane->cancelDeleteAllCompletedTasks();
            open();
        });
        const tollis::test::AccessibilityReport report = menuCheck.run();
        EXPECT_TRUE(report.isClean()) << report.describe();
        // Escape must close each menu before the next case right-clicks elsewhere.
        QTest::keyClick(&m_view, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !item(c.menuItem) || !item(c.menuItem)->isVisible(); }));
    }

    QQuickItem *confirmation = item("completedTasksDeleteConfirmation");
    ASSERT_TRUE(confirmation);
    // Counts each time the confirmation emits `confirm()`.
    QSignalSpy confirmed(confirmation, SIGNAL(confirm()));
    tollis::test::OverlayUnderCheck overlay;
    // Keyboard path only: Tab to the completed group's chevron, the Menu key for its menu, Down to
    // its first item, then Return.
    overlay.open = [&] {
        QQuickItem *group = inside(website, "completedGroup");
        ASSERT_TRUE(group && tabTo(inside(group, "disclosureChevron")));
        QTest::keyClick(&m_view, Qt::Key_Menu);
        QQuickItem *deleteItem = waitForItem("deleteCompletedItem");
        ASSERT_TRUE(deleteItem);
        QObject *menu = deleteItem->property("menu").value<QObject *>();
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
        QTest::keyClick(&m_view, Qt::Key_Down);
        // The first Down must land on the delete item; otherwise Return would pick something else.
        ASSERT_EQ(focused(), deleteItem) << tollis::test::keyboardAt(&m_view);
        QTest::keyClick(&m_view, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return m_pane->hasCompletedTasksPendingDeletion(); }));
    };
    // Null while the confirmation is hidden, so the check can tell that it closed.
    overlay.item = [&] { return confirmation->isVisible() ? confirmation : nullptr; };
    overlay.confirmations = [&] { return int(confirmed.count()); };
    const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    // The names met as Tab goes round inside the dialog, in order.
    EXPECT_EQ(keys.cycleNames(), GetParam().confirmation);
    // The check's final Return confirms: the list keeps its two open tasks.
    ASSERT_TRUE(waitUntil([&] { return !m_pane->hasCompletedTasksPendingDeletion() && m_pane->workspace().at(0).tasks.size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return focused() == inside(website, "taskListAddRow"); })) << tollis::test::keyboardAt(&m_view);
}

// The name generator names each instance after its language, so the tests run as .../en and
// .../es.
INSTANTIATE_TEST_SUITE_P(Languages, ScheduleProjectsPaneLanguageTest,
                         testing::Values(PaneLanguage{"en", ":/i18n/tollis_en.qm", "en_US", "Projects", "Add daily task", {"Delete", "Cancel"}},
                                         PaneLanguage{"es", ":/i18n/tollis_es.qm", "es_ES", "Proyectos", "Añadir tarea diaria",
                                                      {"Eliminar", "Cancelar"}}),
                         [](const testing::TestParamInfo<PaneLanguage> &param) { return std::string(param.param.name); });
