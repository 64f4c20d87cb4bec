#pragma once

#include "ProjectEntity.h"
#include "TaskListEntity.h"
#include "TaskResult.h"

#include <optional>

namespace tollis::tasks {

// The rules of task lists: a name, and an existing parent project.
class TaskListDomain
{
public:
    TaskListDomain() = delete;

    [[nodiscard]] static ResultEntity validate(const TaskListEntity &taskList);
    [[nodiscard]] static ResultEntity validateParentProjectExists(const std::optional<ProjectEntity> &project);
};

} // namespace tollis::tasks
