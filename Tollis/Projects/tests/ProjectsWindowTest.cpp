// The projects screen in the real main window with a local account: the
// sidebar's sections, a list's tasks with a task added by Return, a project
// renamed in place, a list deleted through its confirmation, a task dragged
// between quadrants of the matrix, and what a screen reader meets in English
// and Spanish.
#include "MainWindowFixture.h"

#include "AccessibilityCheck.h"
#include "EisenhowerQuadrant.h"
#include "ProjectsTestSupport.h"
#include "ProjectsViewModel.h"
#include "ScreenChecks.h"
#include "TaskItem.h"
#include "TaskListViewModeEnum.h"

#include <QtPrinting.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTranslator>

#include <QCoro/QCoroTask>
#include <QtQml/QQmlExtensionPlugin>

// Registers the statically linked QML plugin named here so that the QML loaded by the main window
// can resolve that plugin's module in this test binary.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::tasks::EisenhowerTagEnum;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::test::clickCentre;
using tollis::test::isShown;
using tollis::test::waitUntil;

namespace {

// Seeds a local account with two projects and helps the tests drive the screen. "Website relaunch"
// gets two lists and "Hiring" gets none, and five tasks are spread over the two lists. Helpers
// open the projects screen, find sidebar items by the uuid of their entity, read back what the
// store holds, and drag with the mouse. The entity fields keep the seeded values so the tests can
// build object names and compare against them.
class ProjectsWindowTest : public tollis::test::MainWindowFixture
{
protected:
    // The base set-up runs first, then the locale and the profile are set, then the data is
    // seeded. Website must be assigned before any addList call, because addList compares against
    // website.prjId to decide which list is the default.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // English is the default so the tests compare against English labels. Parameterised
        // subclasses replace this after set-up, and TearDown puts back the C locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Makes the local account the stored profile before anything is seeded. The no-profile
        // keyboard test undoes this with forgetUser.
        test::storeUser(accounts.localUser());
        website = addProject(QStringLiteral("Website relaunch"));
        checklist = addList(website, QStringLiteral("Launch checklist"));
        ideas = addList(website, QStringLiteral("Ideas"));
        hiring = addProject(QStringLiteral("Hiring"));
        // Launch checklist gets three tasks: photos tagged doIt, one tagged planning, and one
        // already done. Its pane therefore lists 3 tasks, one of them completed, which the
        // completed-tasks deletion tests rely on.
        photos = addTask(checklist, QStringLiteral("Choose photos"), EisenhowerTagEnum::doIt);
        addTask(checklist, QStringLiteral("Plan next quarter's budget"), EisenhowerTagEnum::planning);
        addTask(checklist, QStringLiteral("Renew the domain"), std::nullopt, true);
        // Ideas gets two untagged open tasks. Hiring is left without lists, which is what lets the
        // deletion test remove it while Website's delete entry stays disabled.
        addTask(ideas, QStringLiteral("Podcast"));
        addTask(ideas, QStringLiteral("Newsletter"));
    }
    // Resets the default locale after the base tear-down so the English or Spanish default set by
    // one test does not leak into the next.
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    // Saves a project for the local user. EXPECT rather than ASSERT lets set-up go on after a
    // failed save. The entity returned is the one sent, not one read back from the store.
    ProjectEntity addProject(const QString &name)
    {
        const ProjectEntity project{.prjUserId = accounts.local.userId, .prjName = name};
        EXPECT_TRUE(apps().projects.newProject(project).result);
        return project;
    }
    TaskListEntity addList(const ProjectEntity &project, const QString &name)
    {
        // Only Website's "Launch checklist" is marked default, so that list's menu lacks "Set
        // default" and the Ideas list's menu has it. Lists added later, such as "Backlog" or
        // "Interviews", are never the default.
        const TaskListEntity list{.prjId = project.prjId, .talName = name, .talIsDefault = project.prjId == website.prjId && name == QStringLiteral("Launch checklist")};
        EXPECT_TRUE(apps().taskLists.newTaskList(list).result);
        return list;
    }
    // Tag and done flag are optional. With the defaults the task is untagged and open, like the
    // Ideas tasks.
    TaskEntity addTask(const TaskListEntity &list, const QString &title, std::optional<EisenhowerTagEnum> tag = std::nullopt, bool done = false)
    {
        const TaskEntity task{.prjId = list.prjId, .talId = list.talId, .tasTitle = title, .tasIsDone = done, .tasEisenhowerTag = tag};
        EXPECT_TRUE(apps().tasks.newTask(task).result);
        return task;
    }
    // All store reads and writes in the fixture go through the local account's applications. The
    // Google-account tests call accounts.remote's repositories directly instead.
    tollis::tasks::TasksApplicationFactory::Applications &apps() { return accounts.localApplications; }

    // Reads titles from the store, not the screen, in the order the store returns them. A failed
    // read gives an empty list through value_or, so it looks the same as a list with no tasks.
    QStringList storedTitles(const TaskListEntity &list)
    {
        QStringList titles;
        for (const TaskEntity &task : apps().tasks.getAllTasksByTalId(list.talId).dataAs<QList<TaskEntity>>().value_or(QList<TaskEntity>{}))
            titles << task.tasTitle;
        return titles;
    }

    // Scans the task's list for its id. std::nullopt comes back both when the task is not found
    // and when it has no tag.
    std::optional<EisenhowerTagEnum> storedTag(const TaskEntity &task)
    {
        for (const TaskEntity &stored : apps().tasks.getAllTasksByTalId(task.talId).dataAs<QList<TaskEntity>>().value_or(QList<TaskEntity>{})) {
            if (stored.tasId == task.tasId)
                return stored.tasEisenhowerTag;
        }
        return std::nullopt;
    }

    // The main window on the projects screen, its first load ended with
    // `projects` projects.
    QQuickWindow *openProjects(int projects = 2)
    {
        // Each step returns nullptr on failure, so callers wrap the call in ASSERT_TRUE and stop
        // there.
        QQuickWindow *window = open();
        if (!window)
            return nullptr;
        // The screen is reached through the sidebar row keyed "checklist" before the view is
        // looked up by its object name.
        selectSidebarRow(QStringLiteral("checklist"));
        screen = waitForItem(QStringLiteral("projectsView"));
        if (!screen)
            return nullptr;
        // screen and model are kept in fields for the other helpers and the tests. They stay null
        // when opening fails early.
        model = screen->property("viewModel").value<ProjectsViewModel *>();
        // Waits until loading has ended and the sidebar holds exactly the expected count: 2 for
        // the seed, 12 after the pictures test adds ten more, 1 for the Google account, 0 with no
        // profile or for a newcomer.
        if (!model || !waitUntil([&] { return !model->isLoading() && model->sidebar()->count() == projects; }))
            return nullptr;
        return window;
    }

    // Object names end in the entity's uuid text. waitForItem gives rows still being created time
    // to appear.
    QQuickItem *section(const ProjectEntity &project) { return waitForItem(QStringLiteral("projectSection-") + uuidText(project.prjId)); }
    QQuickItem *listRow(const TaskListEntity &list) { return waitForItem(QStringLiteral("listRow-") + uuidText(list.talId)); }

    // Drags with the left button in steps past the drag distance.
    void drag(const QQuickItem *from, const QQuickItem *to)
    {
        // Waits for layout first so the mapped centres are final positions.
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(m_window));
        // Example: from centre (100, 200) to (400, 200) the moves go to (125, 200), (150, 200) and
        // so on, reaching (400, 200) at step 12. The release then happens at the target's centre.
        const QPoint start = from->mapToScene(QPointF(from->width() / 2, from->height() / 2)).toPoint();
        const QPoint end = to->mapToScene(QPointF(to->width() / 2, to->height() / 2)).toPoint();
        QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, start);
        const int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(m_window, start + (end - start) * step / steps);
            // Each move waits for layout so the drag handling sees every position in turn. A
            // failed ASSERT here leaves only this helper, and the caller's later waits then fail.
            ASSERT_TRUE(tollis::test::waitUntilLaidOut(m_window));
        }
        QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, end);
    }

    // Saves a picture of the main window under the given name for later inspection.
    void savePicture(const QString &name) { tollis::test::saveArtifact(m_window, name); }

    // accounts holds both the local account and the remote pieces used by the Google tests:
    // repositories, server, gates and held task reads.
    test::ProjectsAccounts accounts;
    ProjectEntity website, hiring;
    TaskListEntity checklist, ideas;
    TaskEntity photos;
    // Null until openProjects succeeds; reset on every call to it.
    QQuickItem *screen = nullptr;
    ProjectsViewModel *model = nullptr;
};

} // namespace

TEST_F(ProjectsWindowTest, aUsersDayWithTheProjectsScreen)
{
    // Nothing is selected after the first load, so the pane shows its empty state.
    ASSERT_TRUE(openProjects());
    QQuickItem *websiteSection = section(website);
    ASSERT_TRUE(websiteSection);
    ASSERT_TRUE(listRow(checklist)) << "every project opens at the first load";
    EXPECT_TRUE(isShown(item(QStringLiteral("paneEmptyState"))));

    // The project's overview: its lists with their tasks.
    clickCentre(m_window, tollis::test::findItem(websiteSection, QStringLiteral("sectionHeader")));
    // The overview has Website's two lists, Launch checklist and Ideas, and waits for both to be
    // shown and loaded into the model.
    ASSERT_TRUE(waitUntil([&] { return isShown(item(QStringLiteral("paneOverview"))) && model->projectOverviewLists().size() == 2; }));
    EXPECT_TRUE(waitForItem(QStringLiteral("overviewSection-") + uuidText(ideas.talId)));
    savePicture(QStringLiteral("projects-overview"));

    // The project renamed in place: a double click on its name, a new name, Return.
    QQuickItem *name = tollis::test::findItem(websiteSection, QStringLiteral("sectionName"));
    // The double click is aimed at the label text, not the whole name, so it lands on the text the
    // inline editor replaces.
    QQuickItem *nameText = tollis::test::findItem(name, QStringLiteral("inlineLabelText"));
    ASSERT_TRUE(nameText);
    const QPoint onName = nameText->mapToScene(QPointF(nameText->width() / 2, nameText->height() / 2)).toPoint();
    QTest::mouseDClick(m_window, Qt::LeftButton, Qt::NoModifier, onName);
    QQuickItem *nameField = nullptr;
    // The assignment inside the predicate picks up the editor only once it exists. The wait also
    // needs it to hold the keyboard before any typing.
    ASSERT_TRUE(waitUntil([&] { return (nameField = tollis::test::findItem(name, QStringLiteral("inlineLabelField"))) && nameField->hasActiveFocus(); }));
    // Selects all first so the typed "Website" replaces "Website relaunch" instead of being
    // inserted into it.
    QTest::keySequence(m_window, QKeySequence::SelectAll);
    tollis::test::typeText(m_window, QStringLiteral("Website"));
    QTest::keyClick(m_window, Qt::Key_Return);
    // Waits for the store first, then the label, then the selected project's copy and the pane
    // title. Each shows the new name separately.
    ASSERT_TRUE(waitUntil([&] { return apps().projects.getProject(website.prjId).dataAs<ProjectEntity>()->prjName == QStringLiteral("Website"); }));
    EXPECT_TRUE(waitUntil([&] { return nameText->property("text").toString() == QStringLiteral("Website"); }));
    ASSERT_TRUE(model->selectedProject());
    EXPECT_EQ(model->selectedProject()->prjName, QStringLiteral("Website")) << "the selection carries the new name";
    EXPECT_TRUE(waitUntil([&] { return item(QStringLiteral("paneProjectTitle"))->property("text").toString() == QStringLiteral("Website"); }));

    // A list: its tasks; a task added with Return lands in the store and the pane.
    clickCentre(m_window, listRow(checklist));
    // Three tasks, the done one included, is the seeded content of Launch checklist.
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 3; }));
    EXPECT_FALSE(websiteSection->property("isSelected").toBool()) << "no section is highlighted while a list is";
    QQuickItem *addRow = waitForItem(QStringLiteral("taskListAddRow"));
    ASSERT_TRUE(addRow);
    // The click opens the add row. Its field must hold the keyboard before typing, or the keys
    // would go elsewhere.
    clickCentre(m_window, addRow);
    QQuickItem *field = tollis::test::findItem(addRow, QStringLiteral("addRowField"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    tollis::test::typeText(m_window, QStringLiteral("Order banners"));
    QTest::keyClick(m_window, Qt::Key_Return);
    // Four after Return: the three seeded tasks plus "Order banners". The store is checked
    // separately below.
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 4; }));
    EXPECT_TRUE(storedTitles(checklist).contains(QStringLiteral("Order banners")));
    // Escape closes the add row before the picture is taken.
    QTest::keyClick(m_window, Qt::Key_Escape);
    savePicture(QStringLiteral("projects"));

    // The matrix; a task dragged from Do to Delegate is stored there.
    QQuickItem *matrixMode = waitForItem(QStringLiteral("paneViewMode-%1").arg(static_cast<int>(TaskListViewModeEnum::Detail)));
    ASSERT_TRUE(matrixMode);
    clickCentre(m_window, matrixMode);
    // Photos was seeded with doIt, so its row starts outside the Delegate box.
    QQuickItem *row = waitForItem(QStringLiteral("quadrantRow-") + uuidText(photos.tasId));
    QQuickItem *delegateBox = waitForItem(QStringLiteral("quadrantBox-%1").arg(static_cast<int>(EisenhowerQuadrant::Delegate)));
    ASSERT_TRUE(row && delegateBox);
    savePicture(QStringLiteral("matrix"));
    drag(row, delegateBox);
    ASSERT_TRUE(waitUntil([&] { return storedTag(photos) == EisenhowerTagEnum::delegate; }));
    // Besides the stored tag, the row must now be found under the Delegate box itself.
    EXPECT_TRUE(waitUntil([&] { return tollis::test::findItem(delegateBox, QStringLiteral("quadrantRow-") + uuidText(photos.tasId)); }));

    // The other list deleted through its menu and the confirmation; the
    // overview it leaves shows the remaining list with its tasks.
    clickCentre(m_window, listRow(ideas));
    // Waits for Ideas to be selected before its menu opens, so the deletion acts on the selected
    // list.
    ASSERT_TRUE(waitUntil([&] { return model->selectedTaskList() && model->selectedTaskList()->talId == ideas.talId; }));
    QQuickItem *ideasRow = listRow(ideas);
    // The right click lands 20 points in, at mid height, on the left part of the row.
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, ideasRow->mapToScene(QPointF(20, ideasRow->height() / 2)).toPoint());
    QQuickItem *deleteItem = waitForItem(QStringLiteral("listMenuDelete"));
    ASSERT_TRUE(deleteItem);
    EXPECT_TRUE(isShown(item(QStringLiteral("listMenuSetDefault")))) << "set default on a list that is not";
    clickCentre(m_window, deleteItem);
    ASSERT_TRUE(waitUntil([&] { return model->hasListPendingDeletion(); }));
    QQuickItem *confirmation = waitForItem(QStringLiteral("listDeleteConfirmation"));
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(tollis::test::findItem(confirmation, QStringLiteral("deleteConfirmationTitle"))->property("text").toString(),
              QStringLiteral("Delete the list \u201cIdeas\u201d and all its tasks?"));
    savePicture(QStringLiteral("projects-delete-list"));
    // Return answers the open confirmation; the next wait shows it confirmed the deletion.
    QTest::keyClick(m_window, Qt::Key_Return);
    // Done means three things: no pending deletion, no list id still being deleted, and Website
    // (the first workspace project) left with one list.
    ASSERT_TRUE(waitUntil([&] { return !model->hasListPendingDeletion() && !model->deletingListId() && model->workspace().first().lists.size() == 1; }));
    EXPECT_TRUE(apps().taskLists.getAllTaskListsByPrjId(website.prjId).dataAs<QList<TaskListEntity>>()->size() == 1);
    // The remaining overview list is Launch checklist with 4 tasks: 3 seeded plus "Order banners"
    // added earlier.
    ASSERT_TRUE(waitUntil([&] { return model->projectOverviewLists().size() == 1 && model->projectOverviewLists().first().tasks.size() == 4; }));
    EXPECT_TRUE(isShown(item(QStringLiteral("paneOverview"))));
}

TEST_F(ProjectsWindowTest, escapeCancelsTheConfirmationAndTheDefaultListOffersNoSetDefault)
{
    ASSERT_TRUE(openProjects());
    // Launch checklist is the seeded default list, so its menu must not offer "Set default".
    QQuickItem *row = listRow(checklist);
    ASSERT_TRUE(row);
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, row->mapToScene(QPointF(20, row->height() / 2)).toPoint());
    QQuickItem *deleteItem = waitForItem(QStringLiteral("listMenuDelete"));
    ASSERT_TRUE(deleteItem);
    EXPECT_FALSE(isShown(item(QStringLiteral("listMenuSetDefault"))));
    clickCentre(m_window, deleteItem);
    ASSERT_TRUE(waitUntil([&] { return model->hasListPendingDeletion(); }));
    ASSERT_TRUE(waitForItem(QStringLiteral("listDeleteConfirmation")));
    // Escape cancels, so the store still holds Website's two lists.
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !model->hasListPendingDeletion(); }));
    EXPECT_EQ(apps().taskLists.getAllTaskListsByPrjId(website.prjId).dataAs<QList<TaskListEntity>>()->size(), 2);

    // A project with lists cannot be deleted; an empty one can.
    QQuickItem *header = tollis::test::findItem(section(website), QStringLiteral("sectionHeader"));
    // Right click 30 points into Website's header. Website still has two lists, so the delete
    // entry is there but disabled.
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, header->mapToScene(QPointF(30, header->height() / 2)).toPoint());
    QQuickItem *deleteProject = waitForItem(QStringLiteral("projectMenuDelete"));
    ASSERT_TRUE(deleteProject);
    EXPECT_FALSE(deleteProject->isEnabled());
    // Accessibility is switched on before reading the entry's state. The disabled flag must reach
    // a screen reader too.
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    EXPECT_TRUE(tollis::test::AccessibilityCheck::itemFor(deleteProject).state.disabled) << "for a screen reader too";
    QTest::keyClick(m_window, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !isShown(item(QStringLiteral("projectMenuDelete"))); }));
    // Hiring has no lists, so its delete entry is enabled. Deleting it leaves one project both in
    // the sidebar and in the store.
    header = tollis::test::findItem(section(hiring), QStringLiteral("sectionHeader"));
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, header->mapToScene(QPointF(30, header->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return isShown(item(QStringLiteral("projectMenuDelete"))) && item(QStringLiteral("projectMenuDelete"))->isEnabled(); }));
    clickCentre(m_window, item(QStringLiteral("projectMenuDelete")));
    ASSERT_TRUE(waitUntil([&] { return model->sidebar()->count() == 1; }));
    EXPECT_EQ(apps().projects.getAllProjects(accounts.local.userId).dataAs<QList<ProjectEntity>>()->size(), 1);
}

// Sections and rows are kept across reloads, not rebuilt: a name being typed
// stays while the workspace reloads around it.
TEST_F(ProjectsWindowTest, aNameBeingEditedSurvivesAWorkspaceReload)
{
    ASSERT_TRUE(openProjects());
    QQuickItem *row = listRow(ideas);
    ASSERT_TRUE(row);
    QQuickItem *nameText = tollis::test::findItem(row, QStringLiteral("inlineLabelText"));
    // Starts editing the Ideas list's name with a double click on its label text.
    QTest::mouseDClick(m_window, Qt::LeftButton, Qt::NoModifier,
                       nameText->mapToScene(QPointF(nameText->width() / 2, nameText->height() / 2)).toPoint());
    // A QPointer becomes null if the field is destroyed, so ASSERT_TRUE(field) catches an editor
    // rebuilt by the reload instead of reading a dangling pointer.
    QPointer<QQuickItem> field;
    ASSERT_TRUE(waitUntil([&] { return (field = tollis::test::findItem(row, QStringLiteral("inlineLabelField"))) && field->hasActiveFocus(); }));
    // No select-all this time: the leading space makes the expected text "Ideas for later".
    tollis::test::typeText(m_window, QStringLiteral(" for later"));

    // waitFor blocks until each coroutine ends. That makes three projects and three Website lists
    // while the editor is still open.
    QCoro::waitFor(model->addProject(QStringLiteral("Garden")));
    QCoro::waitFor(model->addTaskList(website, QStringLiteral("Press")));
    ASSERT_EQ(model->sidebar()->count(), 3);
    ASSERT_EQ(model->workspace().first().lists.size(), 3);
    ASSERT_TRUE(field);
    // The very same row object must still be the one for Ideas, not an equal replacement.
    EXPECT_EQ(listRow(ideas), row);
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Ideas for later"));
    EXPECT_TRUE(field->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] {
        const auto lists = apps().taskLists.getAllTaskListsByPrjId(website.prjId).dataAs<QList<TaskListEntity>>();
        // The stored lists are read in store order. Ideas is expected at index 1, between Launch
        // checklist and Press.
        return lists && lists->size() == 3 && lists->at(1).talName == QStringLiteral("Ideas for later");
    }));
}

// One language case: the name used for printing and for the test name, the default locale, and the
// expected sidebar tab order by accessible name.
struct TabNames
{
    const char *language;
    QLocale locale;
    QStringList tabOrder;
};

// Lets GoogleTest print a case as just its language code.
void PrintTo(const TabNames &names, std::ostream *out)
{
    *out << names.language;
}

// Runs the sidebar accessibility check once per TabNames value.
class ProjectsAccessibilityTest : public ProjectsWindowTest, public testing::WithParamInterface<TabNames>
{
};

TEST_P(ProjectsAccessibilityTest, theSidebarIsNamedPressableAndReachedFromTheKeyboard)
{
    // Activated before the window opens.
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    // Set after the fixture's English default and before openProjects, so the window loads in the
    // case's language.
    QLocale::setDefault(GetParam().locale);
    ASSERT_TRUE(openProjects());
    QQuickItem *sidebar = waitForItem(QStringLiteral("projectsSidebar"));
    ASSERT_TRUE(sidebar && listRow(checklist));
    tollis::test::AccessibilityCheck check(m_window);
    // Limits the check to the sidebar.
    check.setScope(sidebar);
    // Each press selects another row, opens an editor or closes a section:
    // editors close, sections open again.
    check.setReset([&] {
        QTest::keyClick(m_window, Qt::Key_Escape);
        model->setProjectExpanded(uuidText(website.prjId), true);
        model->setProjectExpanded(uuidText(hiring.prjId), true);
        EXPECT_TRUE(waitUntil([&] { return !isShown(item(QStringLiteral("inlineLabelField"))) && !isShown(item(QStringLiteral("addRowField"))); }));
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // The reader's tab order must match the expected names exactly, in order.
    EXPECT_EQ(report.tabOrderNames(), GetParam().tabOrder) << report.describe();
}

// The order runs: each project's name, Rename, and Show or hide; then each list's name and Rename;
// then Add list. Hiring has no lists, so it goes straight to Add list. "Add project" comes last.
// Project and list names are user data and stay in English in both cases. The last argument names
// the instantiations en and es.
INSTANTIATE_TEST_SUITE_P(
    Languages, ProjectsAccessibilityTest,
    testing::Values(TabNames{"en", QLocale(QLocale::English, QLocale::UnitedStates),
                             {"Website relaunch", "Rename", "Show or hide", "Launch checklist", "Rename", "Ideas", "Rename",
                              "Add list", "Hiring", "Rename", "Show or hide", "Add list", "Add project"}},
                    TabNames{"es", QLocale(QLocale::Spanish, QLocale::Mexico),
                             {"Website relaunch", "Cambiar nombre", "Mostrar u ocultar", "Launch checklist", "Cambiar nombre",
                              "Ideas", "Cambiar nombre", "Añadir lista", "Hiring", "Cambiar nombre", "Mostrar u ocultar",
                              "Añadir lista", "Añadir proyecto"}}),
    [](const testing::TestParamInfo<TabNames> &param) { return std::string(param.param.language); });

// A list chosen while its tasks are on their way shows the busy state, not
// the text of an empty list: the local stores held at a gate, and a Google
// account whose server requests are held.
TEST_F(ProjectsWindowTest, aListWhoseTasksAreOnTheirWayShowsTheBusyStateNotTheEmptyText)
{
    ASSERT_TRUE(openProjects());
    // Reads of Ideas' tasks will be held at the local gate until release.
    accounts.localTasks->holdReadsOf(ideas.talId);
    clickCentre(m_window, listRow(ideas));
    // Exactly one read is held, so the pane is really mid-load when it is checked.
    ASSERT_TRUE(waitUntil([&] { return accounts.localTasks->gate.waiting() == 1; }));
    EXPECT_TRUE(waitForItem(QStringLiteral("paneLoading")));
    EXPECT_FALSE(isShown(item(QStringLiteral("taskListEmptyState"))));
    EXPECT_TRUE(isShown(item(QStringLiteral("paneListTitle")))) << "the list's name shows at once";
    accounts.localTasks->release();
    // After release the row of the first stored Ideas task must appear. item() for the loading
    // indicator is then expected to give null.
    ASSERT_TRUE(waitForItem(QStringLiteral("taskRow-") + uuidText(apps().tasks.getAllTasksByTalId(ideas.talId)
                                                                       .dataAs<QList<TaskEntity>>()->first().tasId)));
    EXPECT_FALSE(item(QStringLiteral("paneLoading")));
}

TEST_F(ProjectsWindowTest, aGoogleListWhoseRequestIsHeldShowsTheBusyStateThenItsEmptyText)
{
    // Switches the stored profile to the Google account.
    test::storeUser(accounts.googleUser());
    const ProjectEntity server{.prjUserId = accounts.remote.userId, .prjName = QStringLiteral("Server project")};
    ASSERT_TRUE(accounts.remote.projectRepository->new_(server).result);
    // The project's id is read back from the repository, not taken from the entity that was sent.
    const QUuid prjId = accounts.remote.projectRepository->getAll(accounts.remote.userId).dataAs<QList<ProjectEntity>>()->first().prjId;
    ASSERT_TRUE(accounts.remote.taskListRepository->new_({.prjId = prjId, .talName = QStringLiteral("Inbox")}).result);
    // One project, so openProjects waits for a count of 1. The list is then taken from the model,
    // not built by hand.
    ASSERT_TRUE(openProjects(1));
    const TaskListEntity inbox = model->workspace().first().lists.first();

    // While the gate is closed, the request for the list's tasks is held.
    accounts.backendGate->close();
    clickCentre(m_window, listRow(inbox));
    ASSERT_TRUE(waitUntil([&] { return accounts.backendGate->waiting() == 1; }));
    ASSERT_TRUE(waitForItem(QStringLiteral("paneLoading")));
    EXPECT_FALSE(isShown(item(QStringLiteral("taskListEmptyState"))));
    // The indicator shows after its short delay, then fades in.
    EXPECT_TRUE(waitUntil([&] {
        // The indicator is the loading item's first child. Opacity must be exactly 1, the end of
        // the fade-in.
        const QQuickItem *spinner = item(QStringLiteral("paneLoading"))->childItems().first();
        return isShown(spinner) && spinner->property("contentItem").value<QQuickItem *>()->opacity() == 1;
    }));
    savePicture(QStringLiteral("projects-list-loading"));
    // Opening the gate lets the request finish. Inbox has no tasks, so the empty text takes the
    // busy state's place.
    accounts.backendGate->open();
    EXPECT_TRUE(waitForItem(QStringLiteral("taskListEmptyState"))) << "a list that is really empty";
    EXPECT_FALSE(item(QStringLiteral("paneLoading")));
}

// The texts one keyboard case expects: the add-project row's accessible name, the refusal shown
// with no profile, and the confirmation buttons in cycle order.
struct Language
{
    const char *name;
    QLocale locale;
    const char *addProject;
    const char *noProfile;
    // A confirmation's buttons.
    QStringList confirmation;
};

void PrintTo(const Language &language, std::ostream *out)
{
    *out << language.name;
}

// Runs the keyboard tests once per Language value.
class ProjectsKeyboardTest : public ProjectsWindowTest, public testing::WithParamInterface<Language>
{
protected:
    void SetUp() override
    {
        ProjectsWindowTest::SetUp();
        // Applied after the base set-up has set English and before any test opens the window.
        QLocale::setDefault(GetParam().locale);
    }

    // The item holding the keyboard in the main window, or null.
    QQuickItem *focused() const { return m_window->activeFocusItem(); }

    bool tabTo(const QQuickItem *target) { return tollis::test::tabTo(m_window, target); }
};

// Before a profile exists nothing can be added: the add row keeps the name
// and says why.
TEST_P(ProjectsKeyboardTest, anAddBeforeAProfileKeepsTheNameAndSaysWhy)
{
    // With the profile dropped, openProjects expects zero projects, even though set-up seeded two.
    test::forgetUser();
    ASSERT_TRUE(openProjects(0));
    QQuickItem *addRow = waitForItem(QStringLiteral("sidebarAddProjectRow"));
    ASSERT_TRUE(addRow && tabTo(addRow));
    EXPECT_EQ(tollis::test::AccessibilityCheck::itemFor(addRow).name, QString::fromUtf8(GetParam().addProject));
    // Return on the add row opens its field; the second Return tries to add "Garden".
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem *field = tollis::test::findItem(addRow, QStringLiteral("addRowField"));
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    tollis::test::typeText(m_window, QStringLiteral("Garden"));
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem *reason = waitForItem(QStringLiteral("addRowRefusal"));
    ASSERT_TRUE(reason);
    // The refusal replaces the add. The typed name and the keyboard stay in the field, and the
    // sidebar stays empty.
    EXPECT_EQ(reason->property("text").toString(), QString::fromUtf8(GetParam().noProfile));
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("Garden"));
    EXPECT_TRUE(field->hasActiveFocus());
    savePicture(QStringLiteral("projects-add-before-profile-") + QString::fromLatin1(GetParam().name));
    EXPECT_EQ(model->sidebar()->count(), 0);
}

// From the keyboard alone: three tasks typed one after another into an
// empty list are all saved; Return on a blank add row closes it; a rename
// ended with Return leaves the selection as it was.
TEST_P(ProjectsKeyboardTest, typedTasksAreAllSavedAndReturnNeverReopensOrReselects)
{
    // Interviews is a new, non-default list in Hiring with no tasks. The sidebar still counts 2
    // projects.
    const TaskListEntity empty = addList(hiring, QStringLiteral("Interviews"));
    ASSERT_TRUE(openProjects());
    QQuickItem *emptyRow = listRow(empty);
    ASSERT_TRUE(emptyRow && tollis::test::waitUntilLaidOut(m_window));
    // On its symbol: the name's pencil lies beside a short name.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, emptyRow->mapToScene(QPointF(16, emptyRow->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return model->selectedTaskList() && !model->isDetailLoading(); }));
    QQuickItem *addRow = waitForItem(QStringLiteral("taskListAddRow"));
    // Tab reaches the add row and Return opens its field, keeping the test to the keyboard after
    // the selecting click.
    ASSERT_TRUE(addRow && tabTo(addRow));
    QTest::keyClick(m_window, Qt::Key_Return);
    QQuickItem *field = tollis::test::findItem(addRow, QStringLiteral("addRowField"));
    ASSERT_TRUE(waitUntil([&] { return field->hasActiveFocus(); }));
    const QStringList titles{QStringLiteral("Call Ana"), QStringLiteral("Call Bea"), QStringLiteral("Call Cai")};
    // Each title is typed right after the last Return, waiting only for layout, not for the save.
    // All three must still be stored, in typing order.
    for (const QString &title : titles) {
        tollis::test::typeText(m_window, title);
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(tollis::test::waitUntilLaidOut(m_window));
    }
    // On failure the message joins whatever titles the store holds.
    ASSERT_TRUE(waitUntil([&] { return storedTitles(empty).size() == 3; })) << storedTitles(empty).join(u',').toStdString();
    EXPECT_EQ(storedTitles(empty), titles);
    // The add row must have finished adding and still hold the keyboard, ready for the next title.
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 3 && !addRow->property("isAdding").toBool(); }));
    EXPECT_TRUE(field->hasActiveFocus());
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_FALSE(addRow->property("isEditing").toBool()) << "Return on the blank field closes it";
    EXPECT_TRUE(addRow->hasActiveFocus());

    // The add-project row likewise.
    QQuickItem *addProject = waitForItem(QStringLiteral("sidebarAddProjectRow"));
    // Like the task add row, Return opens the add-project field and a second Return on the blank
    // field closes it, leaving the keyboard on the row.
    ASSERT_TRUE(tabTo(addProject));
    QTest::keyClick(m_window, Qt::Key_Return);
    ASSERT_TRUE(addProject->property("isEditing").toBool());
    QTest::keyClick(m_window, Qt::Key_Return);
    EXPECT_FALSE(addProject->property("isEditing").toBool());
    EXPECT_TRUE(addProject->hasActiveFocus());

    // Renaming another list and the project, each ended unchanged with
    // Return: the selection stays on the list chosen.
    for (QQuickItem *label : {tollis::test::findItem(listRow(ideas), QStringLiteral("listRowName")),
                              tollis::test::findItem(section(website), QStringLiteral("sectionName"))}) {
        ASSERT_TRUE(label);
        QQuickItem *pencil = tollis::test::findItem(label, QStringLiteral("inlineLabelPencil"));
        ASSERT_TRUE(tabTo(pencil));
        QTest::keyClick(m_window, Qt::Key_Return);
        QPointer<QQuickItem> rename;
        ASSERT_TRUE(waitUntil([&] { return (rename = tollis::test::findItem(label, QStringLiteral("inlineLabelField"))) && rename->hasActiveFocus(); }));
        QTest::keyClick(m_window, Qt::Key_Return);
        // Ending an unchanged rename hands the keyboard back to the pencil that opened it.
        EXPECT_TRUE(waitUntil([&] { return focused() == pencil; }));
        // What the rename set off has run.
        ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
        ASSERT_TRUE(model->selectedTaskList());
        EXPECT_EQ(model->selectedTaskList()->talId, empty.talId);
    }
}

// The sidebar's menus, checked while open the way a screen reader meets
// them: each item named, each press doing what a click does, no trap.
TEST_P(ProjectsKeyboardTest, theSidebarMenusAreNamedAndUsableWhileOpen)
{
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    ASSERT_TRUE(openProjects());
    // The target is a function, so each reopen looks up the current anchor item instead of holding
    // an old pointer.
    struct MenuCase
    {
        const char *name;
        std::function<QQuickItem *()> target;
        QString menuItem;
    };
    const std::vector<MenuCase> cases{
        {"project", [&] { return tollis::test::findItem(section(website), QStringLiteral("sectionHeader")); },
         QStringLiteral("projectMenuShowEveryDay")},
        {"list", [&] { return listRow(ideas); }, QStringLiteral("listMenuDelete")},
    };
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Returns early when the entry is still shown, so a press that left the menu open is not
        // followed by a second right click. An ASSERT inside only leaves this lambda.
        const auto open = [&] {
            if (isShown(item(c.menuItem)))
                return;
            QQuickItem *target = c.target();
            ASSERT_TRUE(target && tollis::test::waitUntilLaidOut(m_window));
            QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, target->mapToScene(QPointF(20, target->height() / 2)).toPoint());
            ASSERT_TRUE(waitForItem(c.menuItem));
        };
        open();
        // The popup frame comes from the object in the entry's "menu" property. The check is
        // limited to that frame.
        QQuickItem *frame = tollis::test::popupItemOf(item(c.menuItem)->property("menu").value<QObject *>());
        ASSERT_TRUE(frame);
        tollis::test::AccessibilityCheck check(m_window);
        check.setScope(frame);
        // A press may ask for a confirmation or change a flag: it is
        // answered and the menu opened again.
        check.setReset([&] {
            // Both pending confirmations are cancelled because a press may have opened either one.
            // The menu is then opened again for the next item.
            model->cancelDeleteAllCompletedTasks();
            model->cancelDeleteTaskList();
            open();
        });
        const tollis::test::AccessibilityReport report = check.run();
        EXPECT_TRUE(report.isClean()) << report.describe();
        // Escape must close the menu once the check is done.
        QTest::keyClick(m_window, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !isShown(item(c.menuItem)); }));
    }
}

// The alert after a failed deletion of completed tasks (the server answers
// 500), checked while open, and closed from the keyboard.
TEST_P(ProjectsKeyboardTest, theFailedDeletionAlertIsNamedAndClosesFromTheKeyboard)
{
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    test::storeUser(accounts.googleUser());
    // Builds a Google project with list Inbox and one task, then closes that task through the
    // repository so the list has a completed group.
    const ProjectEntity server{.prjUserId = accounts.remote.userId, .prjName = QStringLiteral("Server project")};
    ASSERT_TRUE(accounts.remote.projectRepository->new_(server).result);
    const QUuid prjId = accounts.remote.projectRepository->getAll(accounts.remote.userId).dataAs<QList<ProjectEntity>>()->first().prjId;
    ASSERT_TRUE(accounts.remote.taskListRepository->new_({.prjId = prjId, .talName = QStringLiteral("Inbox")}).result);
    const QUuid talId = accounts.remote.taskListRepository->getAll(prjId).dataAs<QList<TaskListEntity>>()->first().talId;
    ASSERT_TRUE(accounts.remote.taskRepository->new_({.prjId = prjId, .talId = talId, .tasTitle = QStringLiteral("Renew")}).result);
    ASSERT_TRUE(accounts.remote.taskRepository->close(accounts.remote.taskRepository->getAll(talId).dataAs<QList<TaskEntity>>()->first().tasId).result);
    ASSERT_TRUE(openProjects(1));
    QQuickItem *row = listRow(model->workspace().first().lists.first());
    ASSERT_TRUE(row && tollis::test::waitUntilLaidOut(m_window));
    // The click lands 16 points in; the wait needs the single task loaded.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, row->mapToScene(QPointF(16, row->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 1 && !model->isDetailLoading(); }));

    // Only the next DELETE to this path fails, with 500 and an empty JSON body. The path uses the
    // list's uuid without braces and in lower case.
    accounts.remote.server->respondOnce("DELETE", "/v0/task-lists/" + talId.toString(QUuid::WithoutBraces).toLower().toStdString() + "/completed-tasks",
                                        500, "{}");
    QQuickItem *label = waitForItem(QStringLiteral("completedGroupLabel"));
    ASSERT_TRUE(label && tollis::test::waitUntilLaidOut(m_window));
    // Right click on the completed group's label, 30 points in, to reach "delete completed".
    QTest::mouseClick(m_window, Qt::RightButton, Qt::NoModifier, label->mapToScene(QPointF(30, label->height() / 2)).toPoint());
    QQuickItem *deleteItem = waitForItem(QStringLiteral("deleteCompletedItem"));
    ASSERT_TRUE(deleteItem);
    clickCentre(m_window, deleteItem);
    QQuickItem *confirmation = waitForItem(QStringLiteral("completedTasksDeleteConfirmation"));
    ASSERT_TRUE(confirmation);
    QQuickItem *confirm = tollis::test::findItem(confirmation, QStringLiteral("deleteConfirmationConfirm"));
    ASSERT_TRUE(confirm);
    clickCentre(m_window, confirm);
    QQuickItem *text = waitForItem(QStringLiteral("completedTasksDeletionErrorText"));
    ASSERT_TRUE(text);
    savePicture(QStringLiteral("projects-delete-completed-error-") + QString::fromLatin1(GetParam().name));
    // The alert is found by object name under the screen, and its popup frame becomes the scope of
    // the check.
    QQuickItem *frame = tollis::test::popupItemOf(screen->findChild<QObject *>(QStringLiteral("completedTasksDeletionErrorAlert")));
    ASSERT_TRUE(frame);
    tollis::test::AccessibilityCheck check(m_window);
    check.setScope(frame);
    // Its one button closes it for good: it is checked for its name, and the
    // alert is closed from the keyboard below.
    const std::function<void(QQuickItem *)> skipButtons = [&](QQuickItem *at) {
        if (at->inherits("QQuickAbstractButton"))
            check.skipPress(at);
        for (QQuickItem *child : at->childItems())
            skipButtons(child);
    };
    skipButtons(frame);
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // The alert must still be open after the check. Escape then closes it and clears the model's
    // error flag.
    ASSERT_TRUE(isShown(text));
    QTest::keyClick(m_window, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !isShown(item(QStringLiteral("completedTasksDeletionErrorText"))); }));
    EXPECT_FALSE(model->isCompletedTasksDeletionErrorShown());
}

// Both deletion confirmations, opened from the keyboard: Tab goes round
// inside, Escape cancels from every stop, Return confirms after a round; once
// the list or the completed tasks are gone the keyboard is on the control
// that took their place.
TEST_P(ProjectsKeyboardTest, theConfirmationsKeepTheKeyboardAndHandItOnWhereTheDeletedThingWas)
{
    ASSERT_TRUE(tollis::test::AccessibilityCheck::activate());
    ASSERT_TRUE(openProjects());
    // One check is reused for both overlays.
    tollis::test::AccessibilityCheck check(m_window);

    // A list, from its row's menu.
    QQuickItem *listConfirmation = item(QStringLiteral("listDeleteConfirmation"));
    ASSERT_TRUE(listConfirmation);
    // Counts confirm signals; Escape from every stop must add none.
    QSignalSpy listConfirmed(listConfirmation, SIGNAL(confirm()));
    tollis::test::OverlayUnderCheck overlay;
    // Opens the menu from the keyboard: Tab to Ideas' row, the Menu key, then Down until the
    // delete entry holds the keyboard. Return then asks for the confirmation.
    overlay.open = [&] {
        QQuickItem *row = listRow(ideas);
        ASSERT_TRUE(row && tabTo(row));
        QTest::keyClick(m_window, Qt::Key_Menu);
        QQuickItem *deleteItem = waitForItem(QStringLiteral("listMenuDelete"));
        ASSERT_TRUE(deleteItem);
        QObject *menu = deleteItem->property("menu").value<QObject *>();
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
        // Bounded to four presses so a missing entry cannot loop forever. The ASSERT below then
        // reports where the keyboard is.
        for (int i = 0; i < 4 && focused() != deleteItem; ++i)
            QTest::keyClick(m_window, Qt::Key_Down);
        ASSERT_EQ(focused(), deleteItem) << tollis::test::keyboardAt(m_window);
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return model->hasListPendingDeletion(); }));
    };
    overlay.item = [&] { return listConfirmation->isVisible() ? listConfirmation : nullptr; };
    overlay.confirmations = [&] { return int(listConfirmed.count()); };
    tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    // The cycle names must match the language case, for example Delete then Cancel in English.
    EXPECT_EQ(keys.cycleNames(), GetParam().confirmation);
    // Exactly one confirm: the one Return after a round.
    ASSERT_EQ(listConfirmed.count(), 1);
    // The row went; the one below it (the add row) has the keyboard.
    ASSERT_TRUE(waitUntil([&] { return model->workspace().first().lists.size() == 1; }));
    // The add-list row under Website's lists is where the keyboard is expected once Ideas' row is
    // gone.
    QQuickItem *addList = tollis::test::findItem(section(website), QStringLiteral("sectionAddListRow"));
    EXPECT_TRUE(waitUntil([&] { return focused() == addList; })) << tollis::test::keyboardAt(m_window);

    // The completed tasks of the chosen list, from the group's menu.
    QQuickItem *checklistRow = listRow(checklist);
    ASSERT_TRUE(checklistRow && tollis::test::waitUntilLaidOut(m_window));
    // Selects Launch checklist, whose done task makes the completed group appear.
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, checklistRow->mapToScene(QPointF(16, checklistRow->height() / 2)).toPoint());
    ASSERT_TRUE(waitUntil([&] { return model->selectedTaskList() && !model->isDetailLoading(); }));
    QQuickItem *completedConfirmation = item(QStringLiteral("completedTasksDeleteConfirmation"));
    QSignalSpy completedConfirmed(completedConfirmation, SIGNAL(confirm()));
    overlay.open = [&] {
        QQuickItem *group = waitForItem(QStringLiteral("completedGroup"));
        ASSERT_TRUE(group && tabTo(tollis::test::findItem(group, QStringLiteral("disclosureChevron"))));
        QTest::keyClick(m_window, Qt::Key_Menu);
        QQuickItem *deleteItem = waitForItem(QStringLiteral("deleteCompletedItem"));
        ASSERT_TRUE(deleteItem);
        QObject *menu = deleteItem->property("menu").value<QObject *>();
        ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
        // A single Down reaches the delete entry in this menu.
        QTest::keyClick(m_window, Qt::Key_Down);
        ASSERT_EQ(focused(), deleteItem) << tollis::test::keyboardAt(m_window);
        QTest::keyClick(m_window, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return model->hasCompletedTasksPendingDeletion(); }));
    };
    overlay.item = [&] { return completedConfirmation->isVisible() ? completedConfirmation : nullptr; };
    overlay.confirmations = [&] { return int(completedConfirmed.count()); };
    keys = check.checkOverlay(overlay);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    EXPECT_EQ(keys.cycleNames(), GetParam().confirmation);
    // Two stored titles remain: photos and the planning task. The completed "Renew the domain" is
    // gone.
    ASSERT_TRUE(waitUntil([&] { return !model->hasCompletedTasksPendingDeletion() && storedTitles(checklist).size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return focused() == item(QStringLiteral("taskListAddRow")); })) << tollis::test::keyboardAt(m_window);
}

// The add-project name, the refusal text and the confirmation buttons per language. The last
// argument names the cases en and es.
INSTANTIATE_TEST_SUITE_P(
    Languages, ProjectsKeyboardTest,
    testing::Values(Language{"en", QLocale(QLocale::English, QLocale::UnitedStates), "Add project",
                             "Not added: set up your profile first, in Settings.", {"Delete", "Cancel"}},
                    Language{"es", QLocale(QLocale::Spanish, QLocale::Mexico), "Añadir proyecto",
                             "No se añadió: primero configura tu perfil en Ajustes.", {"Eliminar", "Cancelar"}}),
    [](const testing::TestParamInfo<Language> &param) { return std::string(param.param.name); });

// The screen in the states a user meets, in English and Spanish and in the
// dark: no project yet, many projects, long names. Where every text fits,
// none is cut short, and no two controls ever lie over one another.
TEST_F(ProjectsWindowTest, picturesOfTheMainStatesInBothLanguagesAndTheDark)
{
    // Many: projects enough to scroll, a list of many tasks.
    for (int i = 1; i <= 9; ++i) {
        const ProjectEntity project = addProject(QStringLiteral("Project %1").arg(i));
        addList(project, QStringLiteral("Backlog"));
    }
    // Ideas now has 2 + 30 = 32 tasks, the count awaited below.
    for (int i = 1; i <= 30; ++i)
        addTask(ideas, QStringLiteral("Idea number %1").arg(i));
    // Long: names wider than their places.
    const ProjectEntity longProject = addProject(QStringLiteral("A project whose name is far longer than the sidebar is wide"));
    const TaskListEntity longList = addList(longProject, QStringLiteral("A list whose name will not fit beside its star and its pencil"));
    addTask(longList, QStringLiteral("A task whose title runs on past the end of the pane, so that it must be cut short with an ellipsis "
                                     "rather than wrapped onto a second line"));

    // A local type for this loop only, separate from the parameter type of the keyboard tests.
    struct Language
    {
        const char *name;
        QLocale locale;
    };
    for (const Language &language : {Language{"en", QLocale(QLocale::English, QLocale::UnitedStates)},
                                     Language{"es", QLocale(QLocale::Spanish, QLocale::Mexico)}}) {
        SCOPED_TRACE(language.name);
        // Set before openProjects so each fresh window loads in that language.
        QLocale::setDefault(language.locale);
        ASSERT_TRUE(openProjects(12));
        const QString suffix = QStringLiteral("-") + QString::fromLatin1(language.name);
        // Looked at once laid out (a relayout passes through overlaps).
        // Only the long names may be cut short.
        const auto checkLayout = [&] {
            ASSERT_TRUE(tollis::test::waitUntilLaidOut(m_window));
            EXPECT_EQ(tollis::test::overlappingControls(screen), QStringList());
            QStringList cut = tollis::test::cutTexts(screen);
            cut.removeIf([](const QString &text) { return text.contains(QStringLiteral(": A ")); });
            EXPECT_EQ(cut, QStringList());
        };

        // A list of many tasks, chosen: the sidebar and the pane scroll.
        clickCentre(m_window, listRow(ideas));
        ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 32 && !model->isDetailLoading(); }));
        savePicture(QStringLiteral("projects-many") + suffix);
        checkLayout();

        // The long names, in the sidebar and the pane.
        QQuickItem *sections = item(QStringLiteral("sidebarSections"));
        // Scrolls the sidebar to its end so the long list's row can be clicked.
        sections->setProperty("contentY", sections->property("contentHeight").toReal() - sections->height());
        QQuickItem *longRow = listRow(longList);
        ASSERT_TRUE(longRow);
        clickCentre(m_window, longRow);
        ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 1 && !model->isDetailLoading(); }));
        savePicture(QStringLiteral("projects-long-texts") + suffix);
        checkLayout();

        {
            // The dark appearance, on a project's overview.
            const tollis::test::PaletteOverride dark(tollis::test::darkPalette());
            // Selected through the model, not by a click, to show Website's overview with its two
            // lists.
            model->selectProject(website);
            ASSERT_TRUE(waitUntil([&] { return !model->isDetailLoading() && model->projectOverviewLists().size() == 2; }));
            savePicture(QStringLiteral("projects-dark") + suffix);
            checkLayout();
        }
        // The next language starts the application anew.
        m_window->close();
        m_engine.reset();
        m_app.reset();
        m_window = nullptr;
    }

    // No project yet, for a user who has a profile.
    tollis::login::UserEntity newcomer;
    newcomer.usrFirstName = QStringLiteral("Noa");
    test::storeUser(newcomer);
    ASSERT_TRUE(openProjects(0));
    EXPECT_TRUE(waitForItem(QStringLiteral("sidebarEmptyState")));
    savePicture(QStringLiteral("projects-empty"));
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(m_window));
    EXPECT_EQ(tollis::test::overlappingControls(screen), QStringList());
    // With nothing long on screen, no text may be cut short at all; there is no filter here.
    EXPECT_EQ(tollis::test::cutTexts(screen), QStringList());
}
