// The detail pane's state: what each selection shows, the view mode that
// outlives selections, the opening rule of the overview's sections, and
// what the pane's own actions hand to the screen.
#include "TasksDetailPaneState.h"
#include "TaskViewsTestSupport.h"

#include <QtPrinting.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::test::namedTask;

namespace {

const ProjectEntity alpha{.prjName = QStringLiteral("Alpha")};
// The line break in Beta's name lets the first test check that the pane shows names on one line.
const ProjectEntity beta{.prjName = QStringLiteral("Beta\nsecond line")};
// Only alphaOne is a default list, which the refresh test reads back through IsDefaultRole on row
// 0.
const TaskListEntity alphaOne{.prjId = alpha.prjId, .talName = QStringLiteral("One"), .talIsDefault = true};
const TaskListEntity alphaTwo{.prjId = alpha.prjId, .talName = QStringLiteral("Two")};
const TaskListEntity alphaThree{.prjId = alpha.prjId, .talName = QStringLiteral("Three")};
const TaskListEntity betaOne{.prjId = beta.prjId, .talName = QStringLiteral("B one")};

// Pairs a list with its tasks, none unless given, in the shape a selection carries.
TaskListWithTasksEntity withTasks(const TaskListEntity &list, QList<TaskEntity> tasks = {})
{
    return {list, std::move(tasks)};
}

// A project selection whose lists hold no tasks; the lists keep the order given, which is the
// order sections() reports.
ProjectsDetailSelectionEnum overviewOf(const ProjectEntity &project, const QList<TaskListEntity> &lists)
{
    QList<TaskListWithTasksEntity> items;
    for (const TaskListEntity &list : lists)
        items << withTasks(list);
    return ProjectsDetailSelectionEnum::project(project, items);
}

class TasksDetailPaneStateTest : public testing::Test
{
protected:
    // The overview's sections as "name" or "name (open)".
    QStringList sections() const
    {
        QStringList shown;
        for (const ProjectOverviewSection &section : m_pane.overview()->sections())
            shown << section.item.taskList.talName + (section.isExpanded ? QStringLiteral(" (open)") : QString());
        return shown;
    }

    // Lists are named by the text form of their id, the same form the pane's add and delete
    // actions take.
    void toggle(const TaskListEntity &list, bool open) { m_pane.setOverviewListExpanded(uuidText(list.talId), open); }

    TasksDetailPaneState m_pane;
    // Declared after m_pane so the pane exists when the tester binds to its overview; with Fatal
    // mode, any inconsistent row signal or data from the model ends the test.
    QAbstractItemModelTester m_tester{m_pane.overview(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(TasksDetailPaneStateTest, eachSelectionShowsItsOwnContent)
{
    // Before any selection the pane shows nothing.
    EXPECT_EQ(m_pane.content(), TasksDetailPaneState::Content::Nothing);
    QSignalSpy contentChanges(&m_pane, &TasksDetailPaneState::contentChanged);

    m_pane.setSelection(ProjectsDetailSelectionEnum::list(beta, betaOne, {namedTask(QStringLiteral("t"))}));
    EXPECT_EQ(m_pane.content(), TasksDetailPaneState::Content::List);
    EXPECT_EQ(m_pane.projectName(), QStringLiteral("Beta second line")) << "names show on one line";
    EXPECT_EQ(m_pane.listName(), QStringLiteral("B one"));
    EXPECT_EQ(m_pane.listTasks().count(), 1);
    // A list selection leaves the overview model with no rows.
    EXPECT_EQ(m_pane.overview()->count(), 0);

    m_pane.setSelection(overviewOf(alpha, {}));
    EXPECT_EQ(m_pane.content(), TasksDetailPaneState::Content::Project);
    EXPECT_EQ(m_pane.projectName(), QStringLiteral("Alpha"));
    // Switching to a project clears the list's tasks.
    EXPECT_EQ(m_pane.listTasks().count(), 0);

    m_pane.setSelection(ProjectsDetailSelectionEnum::none());
    EXPECT_EQ(m_pane.content(), TasksDetailPaneState::Content::Nothing);
    // Three selections with three different contents give one change signal each.
    EXPECT_EQ(contentChanges.count(), 3);
}

TEST_F(TasksDetailPaneStateTest, theViewModeBelongsToThePaneNotToAList)
{
    EXPECT_EQ(m_pane.taskListViewMode(), TaskListViewModeEnum::Tasks);
    m_pane.setSelection(ProjectsDetailSelectionEnum::list(alpha, alphaOne, {}));
    m_pane.setTaskListViewMode(TaskListViewModeEnum::Detail);
    m_pane.setSelection(overviewOf(alpha, {alphaOne}));
    m_pane.setSelection(ProjectsDetailSelectionEnum::none());
    m_pane.setSelection(ProjectsDetailSelectionEnum::list(beta, betaOne, {}));
    // The Detail mode chosen on Alpha's list survives a project overview, an empty selection and
    // another project's list.
    EXPECT_EQ(m_pane.taskListViewMode(), TaskListViewModeEnum::Detail);
    EXPECT_EQ(m_pane.viewModeTitleKey(TaskListViewModeEnum::Detail), QStringLiteral("task-list-view-mode-detail"));
    // The modes are offered as two plain integers for the screen to iterate.
    EXPECT_EQ(m_pane.viewModes(), (QVariantList{0, 1}));
}

TEST_F(TasksDetailPaneStateTest, aProjectSelectedAnewShowsItsListsClosedOnceTheyArrive)
{
    // The screen hands in the new project at once with what it held
    // before (nothing), then the project's own lists: one showing, which
    // found no lists to open.
    m_pane.setSelection(overviewOf(alpha, {}));
    // Alpha was already showing when its lists arrived, so they come in closed.
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    EXPECT_EQ(sections(), (QStringList{"One", "Two"}));

    // From one of its lists, likewise.
    m_pane.setSelection(ProjectsDetailSelectionEnum::list(alpha, alphaOne, {}));
    m_pane.setSelection(overviewOf(alpha, {}));
    // Going from a list to its own project's overview counts as a new showing too; its first
    // hand-in had no lists.
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    EXPECT_EQ(sections(), (QStringList{"One", "Two"}));

    // A list added while the overview stays shows closed.
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo, alphaThree}));
    EXPECT_EQ(sections(), (QStringList{"One", "Two", "Three"}));
}

TEST_F(TasksDetailPaneStateTest, aShowingWithTheListsInPlaceOpensThem)
{
    // The selected list was deleted: the overview replaces it with the
    // remaining lists already there.
    m_pane.setSelection(ProjectsDetailSelectionEnum::list(alpha, alphaThree, {}));
    // The project's lists are present in the very hand-in that switches to the overview, so each
    // one opens.
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    EXPECT_EQ(sections(), (QStringList{"One (open)", "Two (open)"}));
}

TEST_F(TasksDetailPaneStateTest, fromOneOverviewToAnotherOpensTheFirstProjectsListsAgainNotTheSeconds)
{
    // Lists present at this first showing open, so One starts open while Two, added later, stays
    // closed.
    m_pane.setSelection(overviewOf(alpha, {alphaOne}));
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    toggle(alphaOne, false);
    // Beta selected: the screen first hands in Beta with Alpha's lists.
    m_pane.setSelection(overviewOf(beta, {alphaOne, alphaTwo}));
    m_pane.setSelection(overviewOf(beta, {betaOne}));
    // Beta's own list arrives in a showing already under way and stays closed.
    EXPECT_EQ(sections(), QStringList{"B one"});
    m_pane.setSelection(overviewOf(alpha, {}));
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    // The open flags are kept per list id across projects, so Alpha's lists reopen as that earlier
    // hand-in left them.
    EXPECT_EQ(sections(), (QStringList{"One (open)", "Two (open)"}));
}

TEST_F(TasksDetailPaneStateTest, aSectionKeepsWhatTheUserChoseThroughRefreshesAndOtherProjects)
{
    m_pane.setSelection(overviewOf(alpha, {}));
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    toggle(alphaTwo, true);
    EXPECT_EQ(sections(), (QStringList{"One", "Two (open)"}));

    // A task ticked in "Two": the screen hands in the project again.
    m_pane.setSelection(ProjectsDetailSelectionEnum::project(
        alpha, {withTasks(alphaOne), withTasks(alphaTwo, {namedTask(QStringLiteral("x"), true)})}));
    EXPECT_EQ(sections(), (QStringList{"One", "Two (open)"}));
    toggle(alphaTwo, false);
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    // Closing by hand also survives a refresh.
    EXPECT_EQ(sections(), (QStringList{"One", "Two"}));

    // Opened, then other projects and nothing in between.
    toggle(alphaOne, true);
    m_pane.setSelection(overviewOf(beta, {}));
    m_pane.setSelection(overviewOf(beta, {betaOne}));
    m_pane.setSelection(ProjectsDetailSelectionEnum::none());
    m_pane.setSelection(overviewOf(alpha, {}));
    // Neither Beta nor the empty selection clears the remembered choice for One.
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    EXPECT_EQ(sections(), (QStringList{"One (open)", "Two"}));
    EXPECT_TRUE(m_pane.expandedOverviewListIds().contains(alphaOne.talId));
}

TEST_F(TasksDetailPaneStateTest, aRefreshOfOneListChangesOnlyItsSection)
{
    m_pane.setSelection(overviewOf(alpha, {}));
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    // Records the overview's row signals from here on, so only the refresh below is counted.
    tollis::test::RowSignals seen(m_pane.overview());
    m_pane.setSelection(ProjectsDetailSelectionEnum::project(
        alpha, {withTasks(alphaOne), withTasks(alphaTwo, {namedTask(QStringLiteral("x")), namedTask(QStringLiteral("y"), true)})}));
    // Only Two's tasks differ, so exactly row 1 reports a change, and nothing is inserted,
    // removed, moved or reset.
    EXPECT_EQ(seen.changedRows, QList<int>{1});
    EXPECT_EQ(seen.inserted + seen.removed + seen.moved + seen.resets, 0);
    const QModelIndex two = m_pane.overview()->index(1);
    // Of the two tasks, y is passed true, ticked, so one is pending.
    EXPECT_EQ(m_pane.overview()->data(two, ProjectOverviewModel::PendingCountRole).toInt(), 1);
    EXPECT_EQ(m_pane.overview()->data(two, ProjectOverviewModel::TasksRole).value<TaskArray>().count(), 2);
    EXPECT_TRUE(m_pane.overview()->data(m_pane.overview()->index(0), ProjectOverviewModel::IsDefaultRole).toBool());
}

TEST_F(TasksDetailPaneStateTest, thePanesActionsNameTheShownProjectAndLists)
{
    QSignalSpy projects(&m_pane, &TasksDetailPaneState::selectProjectRequested);
    QSignalSpy adds(&m_pane, &TasksDetailPaneState::addTaskRequested);
    QSignalSpy deletes(&m_pane, &TasksDetailPaneState::deleteListRequested);

    m_pane.setSelection(ProjectsDetailSelectionEnum::list(alpha, alphaTwo, {}));
    m_pane.selectShownProject();
    PendingAction first;
    // The add carries a pending action that the pane hands on without finishing.
    m_pane.addTaskToShownList(QStringLiteral("Buy milk"), &first);
    ASSERT_EQ(projects.count(), 1);
    // The request names the project behind the shown list, not a project chosen elsewhere.
    EXPECT_EQ(projects.at(0).at(0).value<ProjectItem>().entity().prjId, alpha.prjId);
    ASSERT_EQ(adds.count(), 1);
    EXPECT_EQ(adds.at(0).at(0).value<TaskListItem>().entity().talId, alphaTwo.talId);
    EXPECT_EQ(adds.at(0).at(1).toString(), QStringLiteral("Buy milk"));
    EXPECT_FALSE(first.isFinished()) << "the screen finishes it";

    // A showing with the lists in place, so both sections open.
    m_pane.setSelection(overviewOf(alpha, {alphaOne, alphaTwo}));
    PendingAction second;
    m_pane.addTaskToList(uuidText(alphaOne.talId), QStringLiteral("Call"), &second);
    // Deleting only asks the screen; the pane's own sections stay until new lists are handed in.
    m_pane.deleteList(uuidText(alphaTwo.talId));
    ASSERT_EQ(adds.count(), 2);
    EXPECT_EQ(adds.at(1).at(0).value<TaskListItem>().entity().talId, alphaOne.talId);
    ASSERT_EQ(deletes.count(), 1);
    EXPECT_EQ(deletes.at(0).at(0).value<TaskListItem>().entity().talId, alphaTwo.talId);
    EXPECT_EQ(sections(), (QStringList{"One (open)", "Two (open)"})) << "the sections stay until the screen hands in new lists";

    // A list that is not shown: nothing asked, the add row's wait ends.
    PendingAction stray;
    // betaOne is not among the shown sections, so the add asks nothing and the pane ends the row's
    // wait itself.
    m_pane.addTaskToList(uuidText(betaOne.talId), QStringLiteral("Call"), &stray);
    // Text that is no list id is ignored.
    m_pane.deleteList(QStringLiteral("not an id"));
    // In a project overview this asks for no project; the count stays at one.
    m_pane.selectShownProject();
    EXPECT_TRUE(stray.isFinished());
    EXPECT_EQ(adds.count(), 2);
    EXPECT_EQ(deletes.count(), 1);
    EXPECT_EQ(projects.count(), 1);
}

} // namespace
