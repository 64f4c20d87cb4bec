/*
 * Holds the project rules as pure checks on values the caller has already loaded; none of them
 * reads or writes a store.
 */
#include "ProjectDomain.h"

#include "BlankText.h"

namespace tollis::tasks {

ResultEntity ProjectDomain::validate(const ProjectEntity &project)
{
    // A name that isBlankText accepts as blank fails as a domain failure; the description is not
    // checked.
    if (isBlankText(project.prjName))
        return ResultEntity::domainFailure(QStringLiteral("The project name cannot be empty"));
    return ResultEntity::success();
}

ResultEntity ProjectDomain::validateOwnership(const ProjectEntity &storedProject, const QUuid &userId)
{
    // Exact identifier comparison: the stored owner must equal the asking user.
    if (storedProject.prjUserId != userId)
        return ResultEntity::domainFailure(QStringLiteral("This project does not belong to the given user"));
    return ResultEntity::success();
}

ResultEntity ProjectDomain::validateNoRemainingLists(const QList<TaskListEntity> &taskLists)
{
    if (!taskLists.isEmpty())
        return ResultEntity::domainFailure(QStringLiteral("The project still has task lists"));
    return ResultEntity::success();
}

} // namespace tollis::tasks
