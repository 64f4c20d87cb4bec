#pragma once

#include "TaskListRepository.h"
#include "TaskRepository.h"

#include <memory>

namespace tollis::tasks {

// The use cases of tasks. Only newTask and editTask apply rules; the other
// operations forward to the task repository and return its result.
class TasksApplication
{
public:
    TasksApplication(std::shared_ptr<TaskRepository> taskRepository, std::shared_ptr<TaskListRepository> taskListRepository);

    // Needs a title and an existing parent list (its project is not compared).
    [[nodiscard]] ResultEntity newTask(const TaskEntity &task) const;
    // Needs a title; stores the whole record.
    [[nodiscard]] ResultEntity editTask(const TaskEntity &task) const;
    [[nodiscard]] ResultEntity closeTask(const QUuid &id) const;
    [[nodiscard]] ResultEntity openTask(const QUuid &id) const;
    [[nodiscard]] ResultEntity setTaskDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const;
    [[nodiscard]] ResultEntity clearTaskDueDate(const QUuid &id) const;
    [[nodiscard]] ResultEntity deleteTask(const QUuid &id) const;
    [[nodiscard]] ResultEntity deleteCompletedTasks(const QUuid &talId) const;
    // data: QList<TaskEntity>, open and done mixed, in the store's order.
    [[nodiscard]] ResultEntity getAllTasksByTalId(const QUuid &talId) const;

private:
    std::shared_ptr<TaskRepository> m_taskRepository;
    std::shared_ptr<TaskListRepository> m_taskListRepository;
};

} // namespace tollis::tasks
