/*
 * Static checks used before task lists are stored: a non-blank name, and a parent project that was
 * found.
 */
#include "TaskListDomain.h"

#include "BlankText.h"

namespace tollis::tasks {

ResultEntity TaskListDomain::validate(const TaskListEntity &taskList)
{
    if (isBlankText(taskList.talName))
        return ResultEntity::domainFailure(QStringLiteral("The task list name cannot be empty"));
    return ResultEntity::success();
}

ResultEntity TaskListDomain::validateParentProjectExists(const std::optional<ProjectEntity> &project)
{
    // Any look-up that yielded no project fails here with this one message.
    if (!project)
        return ResultEntity::domainFailure(QStringLiteral("The parent project does not exist"));
    return ResultEntity::success();
}

} // namespace tollis::tasks
