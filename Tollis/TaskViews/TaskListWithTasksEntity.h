#pragma once

#include <TaskEntity.h>
#include <TaskListEntity.h>

#include <QList>
#include <QUuid>

namespace tollis::app {

// One task list with its tasks, open and done, in the order the store
// returned them. Its identity is the list's.
struct TaskListWithTasksEntity
{
    tasks::TaskListEntity taskList;
    QList<tasks::TaskEntity> tasks;

    [[nodiscard]] QUuid id() const { return taskList.talId; }
};

} // namespace tollis::app
