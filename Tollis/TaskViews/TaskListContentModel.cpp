/*
 * Turns the task array the host hands in into the plain list's rows and sends each row action back
 * to the host as a request signal. setTasks counts the done tasks, applies the collapse rule and
 * rebuilds the rows through rebuildRows, which hands the whole list to the base model's setRows.
 * Row actions look the task up by identifier text with find, and an unknown identifier does
 * nothing. The one exception is renameTask, which still finishes its action. A toggle runs as a
 * coroutine that keeps the task marked while the awaited request runs.
 */
#include "TaskListContentModel.h"

#include <UUIDText.h>

#include <QPointer>

namespace tollis::app {

TaskListContentModel::TaskListContentModel(QObject *parent)
    : TaskRowsModel(parent)
{
}

void TaskListContentModel::setTasks(const TaskArray &tasks)
{
    m_tasks = tasks;
    const int completed = static_cast<int>(
        std::count_if(tasks.tasks().cbegin(), tasks.tasks().cend(), [](const auto &task) { return task.tasIsDone; }));
    const int before = m_completedCount;
    m_completedCount = completed;
    // Counts are compared, not identities: going from 2 done to 3 closes the group, while 3 to 2
    // or 3 to 3 leaves it as it is. Rows are rebuilt before the signal, so listeners already see
    // the closed rows.
    if (completed > before && m_isCompletedExpanded) {
        m_isCompletedExpanded = false;
        rebuildRows();
        Q_EMIT isCompletedExpandedChanged();
    } else {
        rebuildRows();
    }
    // completedCount has its own notify signal and fires only when the count moves; tasksChanged
    // fires on every new array.
    if (completed != before)
        Q_EMIT completedCountChanged();
    Q_EMIT tasksChanged();
}

void TaskListContentModel::setCompletedExpanded(bool expanded)
{
    if (m_isCompletedExpanded == expanded)
        return;
    m_isCompletedExpanded = expanded;
    rebuildRows();
    Q_EMIT isCompletedExpandedChanged();
}

void TaskListContentModel::rebuildRows()
{
    QList<TaskRow> rows;
    // The extra slot is for the completed header.
    rows.reserve(m_tasks.count() + 1);
    for (const tasks::TaskEntity &task : m_tasks.tasks()) {
        if (!task.tasIsDone)
            rows.append(TaskRow::of(task));
    }
    // The header shows whenever any task is done, even while the group is closed, so the user can
    // open it; the done rows follow only while it is open.
    if (m_completedCount > 0) {
        rows.append(TaskRow::completedHeader());
        if (m_isCompletedExpanded) {
            for (const tasks::TaskEntity &task : m_tasks.tasks()) {
                if (task.tasIsDone)
                    rows.append(TaskRow::of(task));
            }
        }
    }
    setRows(std::move(rows));
}

const tasks::TaskEntity *TaskListContentModel::find(const QString &taskId) const
{
    // Text that does not parse finds nothing. The pointer returned points into m_tasks and is
    // valid only until the next setTasks.
    const auto id = tasks::UUIDText::parse(taskId);
    if (!id)
        return nullptr;
    for (const tasks::TaskEntity &task : m_tasks.tasks()) {
        if (task.tasId == *id)
            return &task;
    }
    return nullptr;
}

void TaskListContentModel::toggleDone(const QString &taskId)
{
    const tasks::TaskEntity *task = find(taskId);
    if (!task || isToggling(task->tasId))
        return;
    // runToggle takes the entity by value, so the task it works on survives a setTasks that lands
    // during the await.
    runToggle(*task);
}

QCoro::Task<> TaskListContentModel::runToggle(tasks::TaskEntity task)
{
    // The model can be destroyed while the host works; the guard stops the coroutine from touching
    // it after the await.
    QPointer<TaskListContentModel> self(this);
    setToggling(task.tasId, true);
    // The state asked for is the opposite of the done flag the task had when the toggle began.
    co_await PendingAction::request(
        [&](PendingAction *action) { Q_EMIT toggleDoneRequested(TaskItem(task), !task.tasIsDone, action); });
    if (!self)
        co_return;
    setToggling(task.tasId, false);
}

void TaskListContentModel::renameTask(const QString &taskId, const QString &title, PendingAction *action)
{
    if (const tasks::TaskEntity *task = find(taskId))
        Q_EMIT renameTaskRequested(TaskItem(*task), title, action);
    else if (action)
        action->finish();
}

void TaskListContentModel::deleteTask(const QString &taskId)
{
    if (const tasks::TaskEntity *task = find(taskId))
        Q_EMIT deleteTaskRequested(TaskItem(*task));
}

void TaskListContentModel::setEisenhowerTag(const QString &taskId, EisenhowerQuadrant quadrant)
{
    if (const tasks::TaskEntity *task = find(taskId))
        Q_EMIT setEisenhowerTagRequested(TaskItem(*task), quadrant);
}

void TaskListContentModel::deleteAllCompleted()
{
    QList<tasks::TaskEntity> completed;
    for (const tasks::TaskEntity &task : m_tasks.tasks()) {
        if (task.tasIsDone)
            completed.append(task);
    }
    // Emitted even when no task is done, with an empty array.
    Q_EMIT deleteAllCompletedRequested(TaskArray(std::move(completed)));
}

} // namespace tollis::app
