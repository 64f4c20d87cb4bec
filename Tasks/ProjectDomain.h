#pragma once

#include "ProjectEntity.h"
#include "TaskListEntity.h"
#include "TaskResult.h"

#include <QList>

namespace tollis::tasks {

// The rules of projects. Each returns a success without data, or a failure
// with the reason in domainMessage.
class ProjectDomain
{
public:
    ProjectDomain() = delete;

    [[nodiscard]] static ResultEntity validate(const ProjectEntity &project);
    [[nodiscard]] static ResultEntity validateOwnership(const ProjectEntity &storedProject, const QUuid &userId);
    [[nodiscard]] static ResultEntity validateNoRemainingLists(const QList<TaskListEntity> &taskLists);
};

} // namespace tollis::tasks
