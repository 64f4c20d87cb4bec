#pragma once

#include "TaskListEntity.h"
#include "TaskResult.h"

#include "StrovaConfiguration.h"

namespace tollis::tasks {

// The encrypted task-list store (service "Tasks.TaskList");
// every operation runs on the store's kept connection.
class TaskListsDatabase
{
public:
    [[nodiscard]] static ResultEntity make();

    [[nodiscard]] ResultEntity saveTaskList(const TaskListEntity &taskList) const;
    [[nodiscard]] ResultEntity deleteTaskList(const QUuid &id) const;
    [[nodiscard]] ResultEntity getOneTaskList(const QUuid &id) const;
    // data: QList<TaskListEntity> of the project, possibly empty.
    [[nodiscard]] ResultEntity getAllTaskLists(const QUuid &prjId) const;

private:
    explicit TaskListsDatabase(calendarproviders::StrovaConfiguration configuration);

    calendarproviders::StrovaConfiguration m_configuration;
};

} // namespace tollis::tasks
