#pragma once

#include "EisenhowerQuadrant.h"
#include "PendingAction.h"
#include "TaskArray.h"
#include "TaskItem.h"
#include "TaskRowsModel.h"

#include <QCoro/QCoroTask>

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <array>

namespace tollis::app {

// The Eisenhower matrix of one task list: the open tasks of each quadrant,
// the open tasks without one, and the done tasks, each box a model of its
// own fed from the one array the host hands in (in the host's order). A
// done task shows only in the completed group. Owns no task: a tick or a
// new quadrant (picked, or dropped onto a box) goes to the host, and tasks
// change boxes when the host hands in the new array.
class TaskEisenhowerMatrixState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tollis::app::TaskArray tasks READ tasks WRITE setTasks NOTIFY tasksChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY tasksChanged)
    // Opened and closed only by the user; new tasks leave it as it is.
    Q_PROPERTY(bool isCompletedExpanded READ isCompletedExpanded WRITE setCompletedExpanded NOTIFY
                   isCompletedExpandedChanged)
    Q_PROPERTY(tollis::app::TaskRowsModel *untaggedTasks READ untaggedTasks CONSTANT)
    Q_PROPERTY(tollis::app::TaskRowsModel *completedTasks READ completedTasks CONSTANT)

public:
    explicit TaskEisenhowerMatrixState(QObject *parent = nullptr);

    [[nodiscard]] TaskArray tasks() const { return m_tasks; }
    void setTasks(const TaskArray &tasks);
    [[nodiscard]] int completedCount() const { return m_completedTasks->count(); }
    [[nodiscard]] bool isCompletedExpanded() const { return m_isCompletedExpanded; }
    void setCompletedExpanded(bool expanded);

    // The open tasks of a quadrant; None gives the untagged ones.
    Q_INVOKABLE [[nodiscard]] tollis::app::TaskRowsModel *boxTasks(tollis::app::eisenhower::EisenhowerQuadrant quadrant) const;
    [[nodiscard]] TaskRowsModel *untaggedTasks() const { return boxTasks(EisenhowerQuadrant::None); }
    [[nodiscard]] TaskRowsModel *completedTasks() const { return m_completedTasks; }

    // The tasks whose done change the host is still carrying out.
    [[nodiscard]] const QSet<QUuid> &togglingTaskIds() const { return m_togglingTaskIds; }

    // Asks for the task's done state to flip; its row shows a spinner until
    // the host finishes. A toggle already running is not started again.
    Q_INVOKABLE void toggleDone(const QString &taskId);
    // The row's quadrant picker.
    Q_INVOKABLE void setEisenhowerTag(const QString &taskId, tollis::app::eisenhower::EisenhowerQuadrant quadrant);

    // A drop of text items onto a box: the first item, read strictly as a
    // task identifier of this list, gets the box's quadrant (the same one
    // again included). False, and nothing asked, for no item, for text that
    // is no identifier or for a task not shown here.
    Q_INVOKABLE bool handleDrop(const QStringList &texts, tollis::app::eisenhower::EisenhowerQuadrant newTag);
    // Plain text dropped from another application: one item per line.
    Q_INVOKABLE bool handleDroppedText(const QString &text, tollis::app::eisenhower::EisenhowerQuadrant newTag);

Q_SIGNALS:
    void tasksChanged();
    void isCompletedExpandedChanged();

    void toggleDoneRequested(const tollis::app::TaskItem &task, bool done, tollis::app::PendingAction *action);
    void setEisenhowerTagRequested(const tollis::app::TaskItem &task,
                                   tollis::app::eisenhower::EisenhowerQuadrant quadrant);

private:
    [[nodiscard]] const tasks::TaskEntity *find(const QUuid &taskId) const;
    void setToggling(const QUuid &taskId, bool toggling);
    QCoro::Task<> runToggle(tasks::TaskEntity task);

    TaskArray m_tasks;
    bool m_isCompletedExpanded = false;
    QSet<QUuid> m_togglingTaskIds;
    // The four quadrants in the domain's order, then the untagged box.
    std::array<TaskRowsModel *, 5> m_boxes{};
    TaskRowsModel *m_completedTasks = nullptr;
};

} // namespace tollis::app
