// The plain rows of one task list: which rows show, the collapse rule of
// the completed group, what each action hands to the host, and that each
// new array becomes row changes (never a reset) under the model checker.
#include "TaskListContentModel.h"
#include "TaskViewsTestSupport.h"

#include <QtPrinting.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::tasks::EisenhowerTagEnum;
using tollis::tasks::TaskEntity;
using tollis::test::namedTask;
using tollis::test::retitled;
using tollis::test::rowTitles;

namespace {

// A and C are open, B and D done. C and D carry tags.
const TaskEntity a = namedTask(QStringLiteral("A"));
const TaskEntity b = namedTask(QStringLiteral("B"), true);
const TaskEntity c = namedTask(QStringLiteral("C"), false, EisenhowerTagEnum::delegate);
const TaskEntity d = namedTask(QStringLiteral("D"), true, EisenhowerTagEnum::doIt);

// Returns a copy, leaving the shared constants intact.
TaskEntity withDone(TaskEntity task, bool done)
{
    task.tasIsDone = done;
    return task;
}

QString idOf(const TaskEntity &task)
{
    return uuidText(task.tasId);
}

// The tester and the recorder are built after m_model, so they see every change from the first
// setTasks on.
class TaskListContentModelTest : public testing::Test
{
protected:
    TaskListContentModel m_model;
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    tollis::test::RowSignals m_signals{&m_model};
};

// Open tasks come first in host order, then the group's header, shown as "[completed]" by
// rowTitles. taskCount counts tasks, not rows: 4 against 3 rows while closed.
TEST_F(TaskListContentModelTest, openTasksThenTheCompletedGroupEachInTheHostsOrder)
{
    m_model.setTasks(QList<TaskEntity>{b, a, d, c});
    EXPECT_EQ(rowTitles(m_model), (QStringList{"A", "C", "[completed]"}));
    EXPECT_EQ(m_model.completedCount(), 2);
    EXPECT_EQ(m_model.taskCount(), 4);

    m_model.setCompletedExpanded(true);
    EXPECT_EQ(rowTitles(m_model), (QStringList{"A", "C", "[completed]", "B", "D"}));

    // With every task done only the header and its rows remain, still open from the step before.
    m_model.setTasks(QList<TaskEntity>{b, d});
    EXPECT_EQ(rowTitles(m_model), (QStringList{"[completed]", "B", "D"})) << "all done: only the group";

    m_model.setTasks(QList<TaskEntity>{c, a});
    EXPECT_EQ(rowTitles(m_model), (QStringList{"C", "A"})) << "nothing done: no group";

    m_model.setTasks({});
    EXPECT_TRUE(rowTitles(m_model).isEmpty());
    EXPECT_EQ(m_model.taskCount(), 0);
    EXPECT_EQ(m_signals.resets, 0);
}

// The group closes whenever the done count grows. A drop or no change leaves it as it is.
TEST_F(TaskListContentModelTest, moreDoneTasksCloseTheGroupFewerLeaveItAsItIs)
{
    m_model.setTasks(QList<TaskEntity>{a, b, c});
    EXPECT_FALSE(m_model.isCompletedExpanded()) << "a new view shows the group closed";

    m_model.setCompletedExpanded(true);
    // The done count goes 1→2 (A and B), so the open group closes.
    m_model.setTasks(QList<TaskEntity>{withDone(a, true), b, c});
    EXPECT_FALSE(m_model.isCompletedExpanded()) << "a tick closes the open group";

    m_model.setCompletedExpanded(true);
    // The count goes 2→1 (A done, B open), so the group stays open.
    m_model.setTasks(QList<TaskEntity>{withDone(a, true), withDone(b, false), c});
    EXPECT_TRUE(m_model.isCompletedExpanded()) << "an untick leaves it open";
    m_model.setTasks(QList<TaskEntity>{withDone(a, true), withDone(b, false), retitled(c, QStringLiteral("C2"))});
    EXPECT_TRUE(m_model.isCompletedExpanded()) << "as many done tasks as before";

    // Count 0: the header disappears but the open flag is kept. The next increase, 0→1, closes it.
    m_model.setTasks(QList<TaskEntity>{withDone(b, false), c});
    EXPECT_TRUE(m_model.isCompletedExpanded()) << "the done tasks deleted: the group is gone, still open";
    EXPECT_EQ(rowTitles(m_model), (QStringList{"B", "C"}));
    m_model.setTasks(QList<TaskEntity>{withDone(b, true), c});
    EXPECT_FALSE(m_model.isCompletedExpanded()) << "the next tick brings it back closed";
    EXPECT_EQ(rowTitles(m_model), (QStringList{"C", "[completed]"}));
}

// The request carries the done tasks in the host's array order, D, E, B, skipping open ones. The
// rows stay until setTasks runs again.
TEST_F(TaskListContentModelTest, deleteAllCompletedHandsExactlyTheDoneTasksInOrder)
{
    const TaskEntity e = namedTask(QStringLiteral("E"), true);
    m_model.setTasks(QList<TaskEntity>{d, a, e, b, c});
    QSignalSpy spy(&m_model, &TaskListContentModel::deleteAllCompletedRequested);
    m_model.deleteAllCompleted();
    ASSERT_EQ(spy.count(), 1);
    const auto handed = spy.at(0).at(0).value<TaskArray>().tasks();
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ(handed.at(0).tasId, d.tasId);
    EXPECT_EQ(handed.at(1).tasId, e.tasId);
    EXPECT_EQ(handed.at(2).tasId, b.tasId);
    EXPECT_EQ(rowTitles(m_model), (QStringList{"A", "C", "[completed]"})) << "rows stay until the host hands in new tasks";
}

// With the group open the rows are A, C, E, header, B, so C is row 1.
TEST_F(TaskListContentModelTest, oneTaskChangedChangesOneRowOnly)
{
    const TaskEntity e = namedTask(QStringLiteral("E"));
    m_model.setTasks(QList<TaskEntity>{a, b, c, e});
    m_model.setCompletedExpanded(true);
    m_signals.clear();

    // Retitled: its row's data, nothing else.
    m_model.setTasks(QList<TaskEntity>{a, b, retitled(c, QStringLiteral("C renamed")), e});
    EXPECT_EQ(m_signals.changedRows, QList<int>{1});
    EXPECT_EQ(m_signals.inserted + m_signals.removed + m_signals.moved, 0);

    // Retagged.
    m_signals.clear();
    TaskEntity retagged = retitled(c, QStringLiteral("C renamed"));
    retagged.tasEisenhowerTag = EisenhowerTagEnum::planning;
    m_model.setTasks(QList<TaskEntity>{a, b, retagged, e});
    EXPECT_EQ(m_signals.changedRows, QList<int>{1});
    EXPECT_EQ(m_signals.inserted + m_signals.removed + m_signals.moved, 0);

    // Unticked while the group is open: the row moves up to the open ones.
    m_signals.clear();
    // Unticking B moves its row to its host position between A and C, and the now empty group's
    // header is removed: one move plus one removal.
    m_model.setTasks(QList<TaskEntity>{a, withDone(b, false), retagged, e});
    EXPECT_EQ(rowTitles(m_model), (QStringList{"A", "B", "C renamed", "E"}));
    EXPECT_EQ(m_signals.moved + m_signals.removed, 2) << "one move, and the group's header leaves";
    EXPECT_EQ(m_signals.inserted, 0);

    // A new task: one insert.
    m_signals.clear();
    const TaskEntity f = namedTask(QStringLiteral("F"));
    m_model.setTasks(QList<TaskEntity>{a, withDone(b, false), retagged, f, e});
    EXPECT_EQ(m_signals.inserted, 1);
    EXPECT_EQ(m_signals.removed + m_signals.moved, 0);
    EXPECT_TRUE(m_signals.changedRows.isEmpty());

    // The host's new order: moves only.
    m_signals.clear();
    // Moving E from last to first is a single move, because A, B, C renamed and F keep their
    // relative order.
    m_model.setTasks(QList<TaskEntity>{e, a, withDone(b, false), retagged, f});
    EXPECT_EQ(rowTitles(m_model), (QStringList{"E", "A", "B", "C renamed", "F"}));
    EXPECT_EQ(m_signals.moved, 1) << "the last task to the top is one move";
    EXPECT_EQ(m_signals.inserted + m_signals.removed, 0);

    // Deleted.
    m_signals.clear();
    m_model.setTasks(QList<TaskEntity>{e, withDone(b, false), retagged, f});
    EXPECT_EQ(m_signals.removed, 1);
    EXPECT_EQ(m_signals.inserted + m_signals.moved, 0);
    EXPECT_EQ(m_signals.resets + m_signals.layouts, 0);
}

// A second toggle on the same task is ignored while the first is pending. The third argument is
// the action the host must finish.
TEST_F(TaskListContentModelTest, aTickWaitsForTheHostAndItsSpinnerOutlivesARefresh)
{
    m_model.setTasks(QList<TaskEntity>{a, b});
    QSignalSpy spy(&m_model, &TaskListContentModel::toggleDoneRequested);
    m_model.toggleDone(idOf(a));
    m_model.toggleDone(idOf(a)); // the toggle is disabled while it runs
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<TaskItem>().entity().tasId, a.tasId);
    EXPECT_TRUE(spy.at(0).at(1).toBool()) << "an open task is asked to become done";
    // A QPointer, so the action can be used later without the spy's copy.
    const QPointer<PendingAction> action = spy.at(0).at(2).value<PendingAction *>();
    const QModelIndex row = m_model.index(0);
    EXPECT_TRUE(m_model.data(row, TaskRowsModel::IsTogglingRole).toBool());

    // The host hands in a new array before it finishes: the mark stays.
    m_model.setTasks(QList<TaskEntity>{retitled(a, QStringLiteral("A2")), b});
    EXPECT_TRUE(m_model.data(m_model.index(0), TaskRowsModel::IsTogglingRole).toBool());

    action->finish();
    EXPECT_FALSE(m_model.data(m_model.index(0), TaskRowsModel::IsTogglingRole).toBool());

    // The group must be open for B's row to be shown. A done task is asked to become open.
    m_model.setCompletedExpanded(true);
    m_model.toggleDone(idOf(b));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_FALSE(spy.at(1).at(1).toBool()) << "a done task is asked to become open";
    spy.at(1).at(2).value<PendingAction *>()->finish();
}

// Actions name tasks by their id text. Only ids of tasks currently set are forwarded.
TEST_F(TaskListContentModelTest, rowActionsNameTheirTaskAndIgnoreUnknownOnes)
{
    m_model.setTasks(QList<TaskEntity>{a, c});
    QSignalSpy rename(&m_model, &TaskListContentModel::renameTaskRequested);
    QSignalSpy remove(&m_model, &TaskListContentModel::deleteTaskRequested);
    QSignalSpy tag(&m_model, &TaskListContentModel::setEisenhowerTagRequested);

    m_model.deleteTask(idOf(c));
    m_model.setEisenhowerTag(idOf(a), EisenhowerQuadrant::Delete);
    m_model.setEisenhowerTag(idOf(c), EisenhowerQuadrant::None);
    ASSERT_EQ(remove.count(), 1);
    EXPECT_EQ(remove.at(0).at(0).value<TaskItem>().entity().tasId, c.tasId);
    ASSERT_EQ(tag.count(), 2);
    EXPECT_EQ(tag.at(0).at(1).value<EisenhowerQuadrant>(), EisenhowerQuadrant::Delete);
    EXPECT_EQ(tag.at(1).at(1).value<EisenhowerQuadrant>(), EisenhowerQuadrant::None);

    // A task the host removed meanwhile: nothing is asked, and a rename's
    // action ends so the label leaves its saving state.
    const TaskEntity gone = namedTask(QStringLiteral("gone"));
    // Unknown ids include a task never set, a braced form of a real id and plain junk.
    for (const QString &id : {idOf(gone), QStringLiteral("{") + idOf(a) + QStringLiteral("}"), QStringLiteral("x")}) {
        m_model.deleteTask(id);
        m_model.toggleDone(id);
        m_model.setEisenhowerTag(id, EisenhowerQuadrant::DoIt);
        // A fresh stack action per round. renameTask must finish it itself, because no request is
        // sent to a host that could.
        PendingAction action;
        m_model.renameTask(id, QStringLiteral("New"), &action);
        EXPECT_TRUE(action.isFinished());
    }
    EXPECT_EQ(remove.count(), 1);
    EXPECT_EQ(tag.count(), 2);
    EXPECT_EQ(rename.count(), 0);
}

// The row diff on its own: arrays in, the rows always end as the array,
// and the rows that keep their order never move.
struct ReorderCase
{
    const char *name;
    QStringList before;
    QStringList after;
    int moves;
};

void PrintTo(const ReorderCase &row, std::ostream *out)
{
    *out << row.name;
}

class KeyedRowsDiffTest : public testing::TestWithParam<ReorderCase>
{
};

// Every row is built through namedTask. The "same" case expecting zero moves relies on one title
// giving the same task identity on every call.
QList<TaskRow> rowsOf(const QStringList &titles)
{
    QList<TaskRow> rows;
    for (const QString &title : titles)
        rows << TaskRow::of(namedTask(title));
    return rows;
}

// The recorder is attached after the first setRows, so it counts only the change to the new array.
TEST_P(KeyedRowsDiffTest, endsInTheNewOrderWithFewestMoves)
{
    const ReorderCase &row = GetParam();
    TaskRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf(row.before));
    tollis::test::RowSignals signalsSeen(&model);
    model.setRows(rowsOf(row.after));
    EXPECT_EQ(rowTitles(model), row.after);
    EXPECT_EQ(signalsSeen.moved, row.moves);
    EXPECT_EQ(signalsSeen.resets, 0);
}

// Moves equal survivors minus the longest run kept in old order. Reverse: a b c d → d c b a keeps
// one, so 4−1 = 3. insertRemoveAndMove: survivors e, b, d hold old order b, d, so only e moves. x
// and y are inserted, a and c removed.
INSTANTIATE_TEST_SUITE_P(Table, KeyedRowsDiffTest, testing::Values(
    ReorderCase{"same", {"a", "b", "c"}, {"a", "b", "c"}, 0},
    ReorderCase{"firstToLast", {"a", "b", "c", "d"}, {"b", "c", "d", "a"}, 1},
    ReorderCase{"lastToFirst", {"a", "b", "c", "d"}, {"d", "a", "b", "c"}, 1},
    ReorderCase{"swapNeighbours", {"a", "b", "c", "d"}, {"a", "c", "b", "d"}, 1},
    ReorderCase{"reverse", {"a", "b", "c", "d"}, {"d", "c", "b", "a"}, 3},
    ReorderCase{"insertRemoveAndMove", {"a", "b", "c", "d", "e"}, {"x", "e", "b", "y", "d"}, 1},
    ReorderCase{"allNew", {"a", "b"}, {"x", "y", "z"}, 0},
    ReorderCase{"allGone", {"a", "b", "c"}, {}, 0}),
    [](const testing::TestParamInfo<ReorderCase> &row) { return std::string(row.param.name); });

// The second "b" in the array has the same identity as the first and is dropped. The row keeps the
// first occurrence's place and title, so "b again" never shows.
TEST(KeyedRowsDuplicateTest, aTaskTwiceInTheArrayShowsOnceWhereItFirstStands)
{
    TaskRowsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setRows(rowsOf({"a", "b"}));
    QList<TaskRow> rows = rowsOf({"b", "a"});
    rows << TaskRow::of(retitled(namedTask(QStringLiteral("b")), QStringLiteral("b again")));
    model.setRows(rows);
    EXPECT_EQ(rowTitles(model), (QStringList{"b", "a"}));
}

} // namespace
