/*
 * Splits the tasks it is given into five boxes of open tasks, one for each quadrant plus one for
 * untagged tasks, and a box of done tasks; each box is a TaskRowsModel owned by this object.
 * Toggling and retagging leave the tasks here unchanged and emit requests to the host instead, so
 * the boxes change only when setTasks runs again. While a toggle waits on its PendingAction, the
 * task's identity sits in m_togglingTaskIds and every box is told, so a second toggle of the same
 * task is ignored.
 */
#include "TaskEisenhowerMatrixState.h"

#include <UUIDText.h>

#include <QPointer>
#include <QRegularExpression>

namespace tollis::app {

namespace {

// The box of a quadrant in m_boxes: the domain's order, untagged last.
std::size_t boxIndex(EisenhowerQuadrant quadrant)
{
    // None and any value not listed fall through to the untagged box, 4.
    switch (quadrant) {
    case EisenhowerQuadrant::DoIt:
        return 0;
    case EisenhowerQuadrant::Planning:
        return 1;
    case EisenhowerQuadrant::Delegate:
        return 2;
    case EisenhowerQuadrant::Delete:
        return 3;
    case EisenhowerQuadrant::None:
        break;
    }
    return 4;
}

} // namespace

TaskEisenhowerMatrixState::TaskEisenhowerMatrixState(QObject *parent)
    : QObject(parent)
    , m_completedTasks(new TaskRowsModel(this))
{
    // The reference lets the loop fill the array slots; the models are children of this object.
    for (TaskRowsModel *&box : m_boxes)
        box = new TaskRowsModel(this);
}

void TaskEisenhowerMatrixState::setTasks(const TaskArray &tasks)
{
    // Kept so that find and the requests work on the tasks last handed in.
    m_tasks = tasks;
    std::array<QList<TaskRow>, 5> boxRows;
    QList<TaskRow> completedRows;
    for (const tasks::TaskEntity &task : tasks.tasks()) {
        // A done task goes to the completed box whatever its tag.
        if (task.tasIsDone)
            completedRows.append(TaskRow::of(task));
        else
            boxRows[boxIndex(EisenhowerTagDisplay::quadrant(task.tasEisenhowerTag))].append(TaskRow::of(task));
    }
    for (std::size_t i = 0; i < m_boxes.size(); ++i)
        m_boxes[i]->setRows(std::move(boxRows[i]));
    m_completedTasks->setRows(std::move(completedRows));
    Q_EMIT tasksChanged();
}

void TaskEisenhowerMatrixState::setCompletedExpanded(bool expanded)
{
    // Setting the same value emits nothing.
    if (m_isCompletedExpanded == expanded)
        return;
    m_isCompletedExpanded = expanded;
    Q_EMIT isCompletedExpandedChanged();
}

TaskRowsModel *TaskEisenhowerMatrixState::boxTasks(EisenhowerQuadrant quadrant) const
{
    return m_boxes[boxIndex(quadrant)];
}

const tasks::TaskEntity *TaskEisenhowerMatrixState::find(const QUuid &taskId) const
{
    // A linear search; the pointer it returns points into m_tasks and holds only until the next
    // setTasks.
    for (const tasks::TaskEntity &task : m_tasks.tasks()) {
        if (task.tasId == taskId)
            return &task;
    }
    return nullptr;
}

void TaskEisenhowerMatrixState::toggleDone(const QString &taskId)
{
    const auto id = tasks::UUIDText::parse(taskId);
    const tasks::TaskEntity *task = id ? find(*id) : nullptr;
    // An unparsable identity, an unknown task or a toggle already in flight does nothing.
    if (!task || m_togglingTaskIds.contains(task->tasId))
        return;
    // The coroutine runs at once up to its first suspension; the returned task is not kept.
    runToggle(*task);
}

// The task is taken by value because m_tasks may be replaced while the coroutine waits.
QCoro::Task<> TaskEisenhowerMatrixState::runToggle(tasks::TaskEntity task)
{
    // If this object is destroyed while the host works, the coroutine returns without touching
    // members.
    QPointer<TaskEisenhowerMatrixState> self(this);
    setToggling(task.tasId, true);
    // Asks for the opposite of the done state the task had when clicked. The reference capture
    // holds because request calls the lambda before it suspends. Any refusal is ignored: the flag
    // is cleared either way.
    co_await PendingAction::request(
        [&](PendingAction *action) { Q_EMIT toggleDoneRequested(TaskItem(task), !task.tasIsDone, action); });
    if (!self)
        co_return;
    setToggling(task.tasId, false);
}

void TaskEisenhowerMatrixState::setToggling(const QUuid &taskId, bool toggling)
{
    if (toggling)
        m_togglingTaskIds.insert(taskId);
    else
        m_togglingTaskIds.remove(taskId);
    // All six models get the flag, whichever one holds the task's row.
    for (TaskRowsModel *box : m_boxes)
        box->setToggling(taskId, toggling);
    m_completedTasks->setToggling(taskId, toggling);
}

void TaskEisenhowerMatrixState::setEisenhowerTag(const QString &taskId, EisenhowerQuadrant quadrant)
{
    const auto id = tasks::UUIDText::parse(taskId);
    // An identity that does not resolve to a shown task is dropped without a signal.
    if (const tasks::TaskEntity *task = id ? find(*id) : nullptr)
        Q_EMIT setEisenhowerTagRequested(TaskItem(*task), quadrant);
}

bool TaskEisenhowerMatrixState::handleDrop(const QStringList &texts, EisenhowerQuadrant newTag)
{
    // Only the first text counts; returning false reports the drop as not taken.
    if (texts.isEmpty())
        return false;
    const auto id = tasks::UUIDText::parse(texts.constFirst());
    const tasks::TaskEntity *task = id ? find(*id) : nullptr;
    if (!task)
        return false;
    Q_EMIT setEisenhowerTagRequested(TaskItem(*task), newTag);
    return true;
}

bool TaskEisenhowerMatrixState::handleDroppedText(const QString &text, EisenhowerQuadrant newTag)
{
    // Splits on carriage returns, line feeds and the Unicode line and paragraph separators,
    // skipping empty parts, so a text such as an identity followed by a carriage return and line
    // feed gives that identity as its only part.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return handleDrop(text.split(lineBreaks, Qt::SkipEmptyParts), newTag);
}

} // namespace tollis::app
