#pragma once

#include "TaskEntity.h"
#include "TaskResult.h"

namespace tollis::tasks {

// Where tasks are kept; the contract is ProjectRepository's. The data of
// close, open, setDueDate and deleteCompleted is read by no caller.
class TaskRepository
{
public:
    virtual ~TaskRepository() = default;

    [[nodiscard]] virtual ResultEntity new_(const TaskEntity &task) const = 0;
    [[nodiscard]] virtual ResultEntity update(const TaskEntity &task) const = 0;
    [[nodiscard]] virtual ResultEntity close(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity open(const QUuid &id) const = 0;
    // No date asks for the due date to be removed.
    [[nodiscard]] virtual ResultEntity setDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const = 0;
    [[nodiscard]] virtual ResultEntity delete_(const QUuid &id) const = 0;
    // Every done task of the list; a list without done tasks is a success.
    [[nodiscard]] virtual ResultEntity deleteCompleted(const QUuid &talId) const = 0;
    [[nodiscard]] virtual ResultEntity getOne(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity getAll(const QUuid &talId) const = 0;
};

} // namespace tollis::tasks
