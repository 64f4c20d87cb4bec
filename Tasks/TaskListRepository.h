/*
 * Declares the storage interface for task lists: create, update, delete, read by identifier and
 * list by project, each answering with a ResultEntity.
 */
#pragma once

#include "TaskListEntity.h"
#include "TaskResult.h"

namespace tollis::tasks {

// Where task lists are kept; the contract is ProjectRepository's.
class TaskListRepository
{
public:
    // Lets owners destroy an implementation through this base.
    virtual ~TaskListRepository() = default;

    [[nodiscard]] virtual ResultEntity new_(const TaskListEntity &taskList) const = 0;
    [[nodiscard]] virtual ResultEntity update(const TaskListEntity &taskList) const = 0;
    [[nodiscard]] virtual ResultEntity delete_(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity getOne(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity getAll(const QUuid &prjId) const = 0;
};

} // namespace tollis::tasks
