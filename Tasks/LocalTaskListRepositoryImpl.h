/*
 * Forwards each task-list repository call to one TaskListsDatabase operation and returns that
 * result unchanged.
 */
#pragma once

#include "TaskListRepository.h"
#include "TaskListsDatabase.h"

namespace tollis::tasks {

// The task-list repository of a local account: one store operation per call.
class LocalTaskListRepositoryImpl final : public TaskListRepository
{
public:
    explicit LocalTaskListRepositoryImpl(TaskListsDatabase database)
        : m_database(std::move(database))
    {
    }

    // new_ and update share saveTaskList, so one store call serves both.
    [[nodiscard]] ResultEntity new_(const TaskListEntity &taskList) const override { return m_database.saveTaskList(taskList); }
    [[nodiscard]] ResultEntity update(const TaskListEntity &taskList) const override { return m_database.saveTaskList(taskList); }
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override { return m_database.deleteTaskList(id); }
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override { return m_database.getOneTaskList(id); }
    // Lists are looked up by project, not by user; ProjectsApplication uses this call to refuse
    // deleting a project that still has lists.
    [[nodiscard]] ResultEntity getAll(const QUuid &prjId) const override { return m_database.getAllTaskLists(prjId); }

private:
    TaskListsDatabase m_database;
};

} // namespace tollis::tasks
