#pragma once

#include "TaskEntity.h"
#include "TaskListEntity.h"
#include "TaskResult.h"

#include <optional>

namespace tollis::tasks {

// The rules of tasks: a title, and an existing parent list.
class TaskDomain
{
public:
    TaskDomain() = delete;

    [[nodiscard]] static ResultEntity validate(const TaskEntity &task);
    [[nodiscard]] static ResultEntity validateParentTaskListExists(const std::optional<TaskListEntity> &taskList);
};

} // namespace tollis::tasks
