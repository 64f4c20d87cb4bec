/*
 * Carries out the task use cases over a task repository and a task-list repository. newTask and
 * editTask validate through TaskDomain before writing, and newTask also looks up the parent list;
 * every other call goes straight to the task repository.
 */
#include "TasksApplication.h"

#include "TaskDomain.h"

namespace tollis::tasks {

TasksApplication::TasksApplication(std::shared_ptr<TaskRepository> taskRepository,
                                   std::shared_ptr<TaskListRepository> taskListRepository)
    : m_taskRepository(std::move(taskRepository))
    , m_taskListRepository(std::move(taskListRepository))
{
}

ResultEntity TasksApplication::newTask(const TaskEntity &task) const
{
    // Validation runs before any repository call, so an invalid task causes no look-up and no
    // write.
    if (auto valid = TaskDomain::validate(task); !valid.result)
        return valid;
    // Any failed look-up counts as a missing parent; its own message is dropped.
    const auto parent = m_taskListRepository->getOne(task.talId).dataAs<TaskListEntity>();
    // Only whether the list exists is checked, so a task for a deleted list fails here with
    // TaskDomain's message.
    if (auto exists = TaskDomain::validateParentTaskListExists(parent); !exists.result)
        return exists;
    return m_taskRepository->new_(task);
}

ResultEntity TasksApplication::editTask(const TaskEntity &task) const
{
    if (auto valid = TaskDomain::validate(task); !valid.result)
        return valid;
    // Unlike newTask, no parent list is looked up on edit.
    return m_taskRepository->update(task);
}

ResultEntity TasksApplication::closeTask(const QUuid &id) const
{
    return m_taskRepository->close(id);
}

ResultEntity TasksApplication::openTask(const QUuid &id) const
{
    return m_taskRepository->open(id);
}

ResultEntity TasksApplication::setTaskDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const
{
    return m_taskRepository->setDueDate(id, dueDate);
}

ResultEntity TasksApplication::clearTaskDueDate(const QUuid &id) const
{
    // The same repository call as setTaskDueDate, made with no date.
    return m_taskRepository->setDueDate(id, std::nullopt);
}

ResultEntity TasksApplication::deleteTask(const QUuid &id) const
{
    return m_taskRepository->delete_(id);
}

ResultEntity TasksApplication::deleteCompletedTasks(const QUuid &talId) const
{
    return m_taskRepository->deleteCompleted(talId);
}

ResultEntity TasksApplication::getAllTasksByTalId(const QUuid &talId) const
{
    return m_taskRepository->getAll(talId);
}

} // namespace tollis::tasks
