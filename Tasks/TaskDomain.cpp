/*
 * Static checks used before tasks are stored: a task needs a non-blank title, and its parent list
 * must have been found.
 */
#include "TaskDomain.h"

#include "BlankText.h"

namespace tollis::tasks {

ResultEntity TaskDomain::validate(const TaskEntity &task)
{
    if (isBlankText(task.tasTitle))
        return ResultEntity::domainFailure(QStringLiteral("The task title cannot be empty"));
    return ResultEntity::success();
}

ResultEntity TaskDomain::validateParentTaskListExists(const std::optional<TaskListEntity> &taskList)
{
    // An empty optional is the only failing case here.
    if (!taskList)
        return ResultEntity::domainFailure(QStringLiteral("The parent task list does not exist"));
    return ResultEntity::success();
}

} // namespace tollis::tasks
