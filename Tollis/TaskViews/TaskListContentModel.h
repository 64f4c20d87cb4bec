#pragma once

#include "EisenhowerQuadrant.h"
#include "PendingAction.h"
#include "TaskArray.h"
#include "TaskItem.h"
#include "TaskRowsModel.h"

#include <QCoro/QCoroTask>

#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The rows of one task list shown as plain rows: the open tasks, then (when
// there are done tasks) the header of the completed group, then the done
// tasks while the group is open, each group in the order of the tasks
// handed in. Owns no task: the host hands in each new array through
// `tasks`, and every user action goes back to it as a request signal.
//
// Collapse rule: whenever a new array holds more done tasks than the one
// before, the completed group closes; nothing but the user opens it.
class TaskListContentModel : public TaskRowsModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tollis::app::TaskArray tasks READ tasks WRITE setTasks NOTIFY tasksChanged)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY tasksChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY completedCountChanged)
    Q_PROPERTY(bool isCompletedExpanded READ isCompletedExpanded WRITE setCompletedExpanded NOTIFY
                   isCompletedExpandedChanged)

public:
    explicit TaskListContentModel(QObject *parent = nullptr);

    [[nodiscard]] TaskArray tasks() const { return m_tasks; }
    void setTasks(const TaskArray &tasks);
    [[nodiscard]] int taskCount() const { return m_tasks.count(); }
    [[nodiscard]] int completedCount() const { return m_completedCount; }
    [[nodiscard]] bool isCompletedExpanded() const { return m_isCompletedExpanded; }
    void setCompletedExpanded(bool expanded);

    // The row actions, by the task's identifier text; an identifier that
    // names no task shown does nothing.

    // Asks for the task's done state to flip and marks it toggling until
    // the host finishes; a toggle already running is not started again.
    Q_INVOKABLE void toggleDone(const QString &taskId);
    // Hands a title committed in a row to the host; `action` is the row
    // label's, finished at once when the task is gone.
    Q_INVOKABLE void renameTask(const QString &taskId, const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void deleteTask(const QString &taskId);
    Q_INVOKABLE void setEisenhowerTag(const QString &taskId, tollis::app::eisenhower::EisenhowerQuadrant quadrant);
    // Every done task, in list order.
    Q_INVOKABLE void deleteAllCompleted();

Q_SIGNALS:
    void tasksChanged();
    void completedCountChanged();
    void isCompletedExpandedChanged();

    void toggleDoneRequested(const tollis::app::TaskItem &task, bool done, tollis::app::PendingAction *action);
    void renameTaskRequested(const tollis::app::TaskItem &task, const QString &title,
                             tollis::app::PendingAction *action);
    void deleteTaskRequested(const tollis::app::TaskItem &task);
    void setEisenhowerTagRequested(const tollis::app::TaskItem &task,
                                   tollis::app::eisenhower::EisenhowerQuadrant quadrant);
    void deleteAllCompletedRequested(const tollis::app::TaskArray &tasks);

private:
    [[nodiscard]] const tasks::TaskEntity *find(const QString &taskId) const;
    void rebuildRows();
    QCoro::Task<> runToggle(tasks::TaskEntity task);

    TaskArray m_tasks;
    int m_completedCount = 0;
    bool m_isCompletedExpanded = false;
};

} // namespace tollis::app
