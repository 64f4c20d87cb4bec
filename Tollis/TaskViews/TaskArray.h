#pragma once

#include "TaskItem.h"

#include <TaskEntity.h>

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The tasks a host hands to a task view, in the order they are to be shown,
// and the done tasks a view hands back for deletion. A value: hosts expose
// it as a property and views bind to it.
class TaskArray
{
    Q_GADGET
    QML_VALUE_TYPE(taskArray)
    Q_PROPERTY(int count READ count)

public:
    TaskArray() = default;
    TaskArray(QList<tasks::TaskEntity> tasks) // NOLINT: a list of tasks is a task array
        : m_tasks(std::move(tasks))
    {
    }

    [[nodiscard]] const QList<tasks::TaskEntity> &tasks() const { return m_tasks; }
    [[nodiscard]] int count() const { return static_cast<int>(m_tasks.size()); }
    // The task at `index`, or an empty item outside the array.
    Q_INVOKABLE [[nodiscard]] tollis::app::TaskItem at(int index) const;

private:
    QList<tasks::TaskEntity> m_tasks;
};

} // namespace tollis::app
