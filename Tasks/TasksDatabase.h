#pragma once

#include "TaskEntity.h"
#include "TaskResult.h"

#include "StrovaConfiguration.h"

namespace tollis::tasks {

// The encrypted tasks store ("Tasks.Tasks.strova", key in the keychain under
// the service "Tasks.Tasks"). A value holding only the store's
// configuration: every operation runs on the store's kept connection.
class TasksDatabase
{
public:
    // data: a TasksDatabase; the key is made on first use. Opens nothing.
    [[nodiscard]] static ResultEntity make();

    // Inserts the task, or overwrites all fields of the one with its tasId.
    [[nodiscard]] ResultEntity saveTask(const TaskEntity &task) const;
    [[nodiscard]] ResultEntity deleteTask(const QUuid &id) const;
    // Every done task of the list, in one transaction.
    [[nodiscard]] ResultEntity deleteCompletedTasks(const QUuid &talId) const;
    [[nodiscard]] ResultEntity getOneTask(const QUuid &id) const;
    // data: QList<TaskEntity> of the list, in the order they were first saved.
    [[nodiscard]] ResultEntity getAllTasks(const QUuid &talId) const;
    [[nodiscard]] ResultEntity setTaskIsDone(const QUuid &id, bool isDone) const;
    [[nodiscard]] ResultEntity setTaskDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const;

private:
    explicit TasksDatabase(calendarproviders::StrovaConfiguration configuration);

    calendarproviders::StrovaConfiguration m_configuration;
};

} // namespace tollis::tasks
