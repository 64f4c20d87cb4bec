#pragma once

#include "ProjectRepository.h"
#include "TaskListRepository.h"

#include <memory>

namespace tollis::tasks {

// The use cases of projects over one project repository and one task-list
// repository of the same family. Copies share the repositories. Each
// operation checks in a fixed order, stops at the first failure and writes
// only in its last step.
class ProjectsApplication
{
public:
    ProjectsApplication(std::shared_ptr<ProjectRepository> projectRepository,
                        std::shared_ptr<TaskListRepository> taskListRepository);

    [[nodiscard]] ResultEntity newProject(const ProjectEntity &project) const;
    // Only for the stored project's owner, named by the record's prjUserId.
    [[nodiscard]] ResultEntity updateProject(const ProjectEntity &project) const;
    // Only for the owner, and only once the project has no task lists. A
    // failed look-up of its lists refuses the deletion with that failure, so
    // lists are never left without their project.
    [[nodiscard]] ResultEntity deleteProject(const QUuid &id, const QUuid &userId) const;
    [[nodiscard]] ResultEntity getProject(const QUuid &id) const;
    // data: QList<ProjectEntity>.
    [[nodiscard]] ResultEntity getAllProjects(const QUuid &userId) const;

private:
    [[nodiscard]] ResultEntity validateOwnership(const QUuid &id, const QUuid &userId) const;

    std::shared_ptr<ProjectRepository> m_projectRepository;
    std::shared_ptr<TaskListRepository> m_taskListRepository;
};

} // namespace tollis::tasks
