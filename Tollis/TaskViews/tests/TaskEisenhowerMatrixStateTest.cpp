// The Eisenhower matrix's state: which box each task shows in, what a drop
// or a picked quadrant hands to the host, the spinners of ticks in flight,
// and that each box turns new arrays into row changes under the checker.
#include "TaskEisenhowerMatrixState.h"
#include "TaskViewsTestSupport.h"

#include <QtPrinting.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tollis::app;
using tollis::tasks::EisenhowerTagEnum;
using tollis::tasks::TaskEntity;
using tollis::test::namedTask;
using tollis::test::retitled;
using tollis::test::rowTitles;

namespace {

// namedTask's second and third arguments are the done flag and the tag, as the box assertions
// below bear out. Tasks without a tag land in the None box.
const TaskEntity doFirst = namedTask(QStringLiteral("do first"), false, EisenhowerTagEnum::doIt);
const TaskEntity plan = namedTask(QStringLiteral("plan"), false, EisenhowerTagEnum::planning);
const TaskEntity hand = namedTask(QStringLiteral("hand over"), false, EisenhowerTagEnum::delegate);
const TaskEntity drop = namedTask(QStringLiteral("drop"), false, EisenhowerTagEnum::delete_);
const TaskEntity loose = namedTask(QStringLiteral("loose"));
const TaskEntity doneDo = namedTask(QStringLiteral("done do"), true, EisenhowerTagEnum::doIt);
const TaskEntity doneLoose = namedTask(QStringLiteral("done loose"), true);
const TaskEntity doSecond = namedTask(QStringLiteral("do second"), false, EisenhowerTagEnum::doIt);

// This order sets the index each box's watchers get in SetUp. signalsOf depends on that, and the
// completed group's watcher comes sixth.
const std::vector<EisenhowerQuadrant> boxes{EisenhowerQuadrant::DoIt, EisenhowerQuadrant::Planning,
                                            EisenhowerQuadrant::Delegate, EisenhowerQuadrant::Delete,
                                            EisenhowerQuadrant::None};

// Takes the task by value and returns a modified copy, so the shared constants stay unchanged.
TaskEntity withTag(TaskEntity task, std::optional<EisenhowerTagEnum> tag)
{
    task.tasEisenhowerTag = tag;
    return task;
}

TaskEntity withDone(TaskEntity task, bool done)
{
    task.tasIsDone = done;
    return task;
}

// The textual id that drops and row actions take.
QString idOf(const TaskEntity &task)
{
    return uuidText(task.tasId);
}

class TaskEisenhowerMatrixStateTest : public testing::Test
{
protected:
    // Attaches a model checker and a signal recorder to each of the five boxes, then to the
    // completed group.
    void SetUp() override
    {
        for (const EisenhowerQuadrant box : boxes)
            watch(m_matrix.boxTasks(box));
        watch(m_matrix.completedTasks());
    }

    // A Fatal tester aborts the test on the first breach of the item-model contract. RowSignals
    // records the row signals for later counts.
    void watch(TaskRowsModel *model)
    {
        m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Fatal));
        m_signals.push_back(std::make_unique<tollis::test::RowSignals>(model));
    }

    QStringList box(EisenhowerQuadrant quadrant) const { return rowTitles(*m_matrix.boxTasks(quadrant)); }
    QStringList completed() const { return rowTitles(*m_matrix.completedTasks()); }

    // Sums resets and layout changes over all six models. The diff tests expect this to stay 0.
    int resets() const
    {
        int count = 0;
        for (const auto &seen : m_signals)
            count += seen->resets + seen->layouts;
        return count;
    }

    void clearSignals()
    {
        for (const auto &seen : m_signals)
            seen->clear();
    }

    // What the box of `quadrant` announced.
    tollis::test::RowSignals &signalsOf(EisenhowerQuadrant quadrant)
    {
        // The quadrant's position in boxes is also its index in m_signals. A quadrant outside
        // boxes would make at() throw.
        return *m_signals.at(static_cast<std::size_t>(std::find(boxes.begin(), boxes.end(), quadrant) - boxes.begin()));
    }

    TaskEisenhowerMatrixState m_matrix;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    std::vector<std::unique_ptr<tollis::test::RowSignals>> m_signals;
    // Built after m_matrix, since it watches that object's signal.
    QSignalSpy m_tagRequests{&m_matrix, &TaskEisenhowerMatrixState::setEisenhowerTagRequested};
};

// Within each box, tasks keep the host's order: "do first" before "do second". Done tasks appear
// only in the completed group, whatever their tag.
TEST_F(TaskEisenhowerMatrixStateTest, openTasksFillTheirQuadrantsAndDoneOnesOnlyTheCompletedGroup)
{
    m_matrix.setTasks(QList<TaskEntity>{doneDo, loose, doFirst, plan, doneLoose, hand, drop, doSecond});
    EXPECT_EQ(box(EisenhowerQuadrant::DoIt), (QStringList{"do first", "do second"}));
    EXPECT_EQ(box(EisenhowerQuadrant::Planning), QStringList{"plan"});
    EXPECT_EQ(box(EisenhowerQuadrant::Delegate), QStringList{"hand over"});
    EXPECT_EQ(box(EisenhowerQuadrant::Delete), QStringList{"drop"});
    EXPECT_EQ(box(EisenhowerQuadrant::None), QStringList{"loose"});
    EXPECT_EQ(completed(), (QStringList{"done do", "done loose"}));
    EXPECT_EQ(m_matrix.completedCount(), 2);

    m_matrix.setTasks({});
    for (const EisenhowerQuadrant quadrant : boxes)
        EXPECT_TRUE(box(quadrant).isEmpty());
    EXPECT_EQ(m_matrix.completedCount(), 0);
}

// Unlike the plain list, the matrix's completed group stays open through more done tasks and
// through an empty list.
TEST_F(TaskEisenhowerMatrixStateTest, theCompletedGroupOpensAndClosesOnlyByTheUser)
{
    m_matrix.setTasks(QList<TaskEntity>{doneDo});
    EXPECT_FALSE(m_matrix.isCompletedExpanded());
    m_matrix.setCompletedExpanded(true);
    m_matrix.setTasks(QList<TaskEntity>{doneDo, doneLoose});
    EXPECT_TRUE(m_matrix.isCompletedExpanded()) << "unlike the plain list, more done tasks do not close it";
    m_matrix.setTasks({});
    m_matrix.setTasks(QList<TaskEntity>{doneDo});
    EXPECT_TRUE(m_matrix.isCompletedExpanded());
}

struct DropCase
{
    const char *name;
    QStringList texts;
    bool taken;
};

void PrintTo(const DropCase &row, std::ostream *out)
{
    *out << row.name;
}

class HandleDropTest : public TaskEisenhowerMatrixStateTest, public testing::WithParamInterface<DropCase>
{
};

// With the list {doFirst, plan, doneDo}, only a drop whose first text is doFirst's id (either
// case) is accepted. The request names the target box and leaves the rows unchanged.
TEST_P(HandleDropTest, theFirstItemMustNameATaskOfThisList)
{
    const DropCase &row = GetParam();
    m_matrix.setTasks(QList<TaskEntity>{doFirst, plan, doneDo});
    EXPECT_EQ(m_matrix.handleDrop(row.texts, EisenhowerQuadrant::Delegate), row.taken);
    if (!row.taken) {
        EXPECT_EQ(m_tagRequests.count(), 0);
        return;
    }
    ASSERT_EQ(m_tagRequests.count(), 1);
    EXPECT_EQ(m_tagRequests.at(0).at(0).value<TaskItem>().entity().tasId, doFirst.tasId);
    EXPECT_EQ(m_tagRequests.at(0).at(1).value<EisenhowerQuadrant>(), EisenhowerQuadrant::Delegate);
    // The box contents change only when the host calls setTasks with retagged tasks.
    EXPECT_EQ(box(EisenhowerQuadrant::DoIt), QStringList{"do first"}) << "it moves when the host hands in new tasks";
}

// Braces and a trailing newline are both rejected, so the id must be exact apart from letter case.
// "hand over" is not in this list, so its id fails too.
INSTANTIATE_TEST_SUITE_P(Table, HandleDropTest, testing::Values(
    DropCase{"upperCase", {idOf(doFirst)}, true},
    DropCase{"lowerCase", {idOf(doFirst).toLower()}, true},
    DropCase{"onlyTheFirstOfSeveralCounts", {idOf(doFirst), QStringLiteral("junk")}, true},
    DropCase{"aBadFirstItemIsNotRescuedByTheSecond", {QStringLiteral("junk"), idOf(doFirst)}, false},
    DropCase{"noItem", {}, false},
    DropCase{"emptyText", {QString()}, false},
    DropCase{"notAnIdentifier", {QStringLiteral("Buy milk")}, false},
    DropCase{"braces", {QStringLiteral("{") + idOf(doFirst) + QStringLiteral("}")}, false},
    DropCase{"trailingLineBreak", {idOf(doFirst) + QStringLiteral("\n")}, false},
    DropCase{"anotherListsTask", {idOf(hand)}, false}),
    [](const testing::TestParamInfo<DropCase> &row) { return std::string(row.param.name); });

// A drop into the task's current box still asks the host, and done tasks can be retagged.
TEST_F(TaskEisenhowerMatrixStateTest, dropsAskEvenWithoutAChangeAndDoneTasksMayBeRetagged)
{
    m_matrix.setTasks(QList<TaskEntity>{doFirst, doneLoose});
    EXPECT_TRUE(m_matrix.handleDrop({idOf(doFirst)}, EisenhowerQuadrant::DoIt));
    EXPECT_TRUE(m_matrix.handleDrop({idOf(doneLoose)}, EisenhowerQuadrant::Planning));
    EXPECT_TRUE(m_matrix.handleDrop({idOf(doFirst)}, EisenhowerQuadrant::None));
    ASSERT_EQ(m_tagRequests.count(), 3);
    EXPECT_EQ(m_tagRequests.at(0).at(1).value<EisenhowerQuadrant>(), EisenhowerQuadrant::DoIt);
    EXPECT_EQ(m_tagRequests.at(1).at(0).value<TaskItem>().entity().tasId, doneLoose.tasId);
    EXPECT_EQ(m_tagRequests.at(2).at(1).value<EisenhowerQuadrant>(), EisenhowerQuadrant::None);

    // Text from another application: one item per line.
    EXPECT_TRUE(m_matrix.handleDroppedText(idOf(doFirst) + QStringLiteral("\r\n"), EisenhowerQuadrant::Delete));
    EXPECT_TRUE(m_matrix.handleDroppedText(idOf(doFirst) + QStringLiteral("\nnot read"), EisenhowerQuadrant::Delete));
    EXPECT_FALSE(m_matrix.handleDroppedText(QStringLiteral("\n\n"), EisenhowerQuadrant::Delete));
    EXPECT_EQ(m_tagRequests.count(), 5);

    // The row's picker.
    m_matrix.setEisenhowerTag(idOf(doneLoose), EisenhowerQuadrant::Delegate);
    m_matrix.setEisenhowerTag(idOf(hand), EisenhowerQuadrant::Delegate);
    EXPECT_EQ(m_tagRequests.count(), 6);
}

// A second toggle for plan while its first is still pending sends nothing, so two requests. The
// argument at index 1 is the wanted done state: true for an open task.
TEST_F(TaskEisenhowerMatrixStateTest, eachTickInFlightKeepsItsSpinnerWhereverItsTaskMoves)
{
    m_matrix.setTasks(QList<TaskEntity>{doFirst, plan});
    QSignalSpy toggles(&m_matrix, &TaskEisenhowerMatrixState::toggleDoneRequested);
    m_matrix.toggleDone(idOf(doFirst));
    m_matrix.toggleDone(idOf(plan));
    m_matrix.toggleDone(idOf(plan));
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_TRUE(toggles.at(0).at(1).toBool());
    EXPECT_EQ(m_matrix.togglingTaskIds(), (QSet<QUuid>{doFirst.tasId, plan.tasId}));
    // Reads the spinner flag of the given row through the model's data role.
    const auto toggling = [](TaskRowsModel *model, int row) {
        return model->data(model->index(row), TaskRowsModel::IsTogglingRole).toBool();
    };
    EXPECT_TRUE(toggling(m_matrix.boxTasks(EisenhowerQuadrant::DoIt), 0));

    // The host ticked it before finishing: its row is in the completed
    // group now, spinner and all.
    m_matrix.setTasks(QList<TaskEntity>{withDone(doFirst, true), plan});
    EXPECT_TRUE(toggling(m_matrix.completedTasks(), 0));

    // Each request's third argument is its own action. Finishing plan's action clears only plan's
    // id.
    toggles.at(1).at(2).value<PendingAction *>()->finish();
    EXPECT_EQ(m_matrix.togglingTaskIds(), QSet<QUuid>{doFirst.tasId}) << "each removes only its own";
    EXPECT_FALSE(toggling(m_matrix.boxTasks(EisenhowerQuadrant::Planning), 0));
    toggles.at(0).at(2).value<PendingAction *>()->finish();
    EXPECT_TRUE(m_matrix.togglingTaskIds().isEmpty());
    EXPECT_FALSE(toggling(m_matrix.completedTasks(), 0));
}

// After the first fill the signals are cleared, so the counts below cover each update alone.
TEST_F(TaskEisenhowerMatrixStateTest, aChangeOfOneTaskTouchesOnlyItsRows)
{
    m_matrix.setTasks(QList<TaskEntity>{doFirst, plan, hand, drop, loose, doSecond, doneDo});
    clearSignals();

    // Retitled.
    m_matrix.setTasks(QList<TaskEntity>{doFirst, retitled(plan, QStringLiteral("plan B")), hand, drop, loose, doSecond, doneDo});
    // Only the retitled task's row reports a change: row 0 of Planning. The other boxes stay
    // silent.
    EXPECT_EQ(signalsOf(EisenhowerQuadrant::Planning).changedRows, QList<int>{0});
    for (const EisenhowerQuadrant other : {EisenhowerQuadrant::DoIt, EisenhowerQuadrant::Delegate, EisenhowerQuadrant::None})
        EXPECT_TRUE(signalsOf(other).changedRows.isEmpty());

    // Moved to another quadrant: out of one box, into another.
    clearSignals();
    const TaskEntity delegated = withTag(doSecond, EisenhowerTagEnum::delegate);
    // Retagging doSecond removes it from DoIt and inserts it into Delegate. Its place there
    // follows the host's array, after "hand over".
    m_matrix.setTasks(QList<TaskEntity>{doFirst, retitled(plan, QStringLiteral("plan B")), hand, drop, loose, delegated, doneDo});
    EXPECT_EQ(signalsOf(EisenhowerQuadrant::DoIt).removed, 1);
    EXPECT_EQ(signalsOf(EisenhowerQuadrant::Delegate).inserted, 1);
    EXPECT_EQ(box(EisenhowerQuadrant::Delegate), (QStringList{"hand over", "do second"}));
    EXPECT_TRUE(signalsOf(EisenhowerQuadrant::None).changedRows.isEmpty());

    // Ticked, unticked, reordered, deleted, added.
    m_matrix.setTasks(QList<TaskEntity>{withDone(doFirst, true), plan, hand, drop, loose, delegated, doneDo});
    EXPECT_EQ(completed(), (QStringList{"do first", "done do"}));
    m_matrix.setTasks(QList<TaskEntity>{doFirst, plan, hand, drop, loose, delegated, withDone(doneDo, false)});
    EXPECT_EQ(box(EisenhowerQuadrant::DoIt), (QStringList{"do first", "done do"}));
    // Reversing the array reverses each box's order. All the steps together cause no reset or
    // layout change.
    m_matrix.setTasks(QList<TaskEntity>{withDone(doneDo, false), delegated, loose, drop, hand, plan, doFirst});
    EXPECT_EQ(box(EisenhowerQuadrant::DoIt), (QStringList{"done do", "do first"}));
    EXPECT_EQ(box(EisenhowerQuadrant::Delegate), (QStringList{"do second", "hand over"}));
    // Dropping hand, drop and delegated empties Delegate. A new untagged task joins None after
    // "loose".
    m_matrix.setTasks(QList<TaskEntity>{withDone(doneDo, false), loose, plan, doFirst, namedTask(QStringLiteral("new"))});
    EXPECT_EQ(box(EisenhowerQuadrant::None), (QStringList{"loose", "new"}));
    EXPECT_TRUE(box(EisenhowerQuadrant::Delegate).isEmpty());
    EXPECT_EQ(resets(), 0);
}

} // namespace
