/*
 * Runs the project use cases: each write validates through ProjectDomain, checks ownership against
 * the stored record where one must already exist, and only then calls the repository. Reads go
 * straight to the project repository.
 */
#include "ProjectsApplication.h"

#include "ProjectDomain.h"

namespace tollis::tasks {

ProjectsApplication::ProjectsApplication(std::shared_ptr<ProjectRepository> projectRepository,
                                         std::shared_ptr<TaskListRepository> taskListRepository)
    : m_projectRepository(std::move(projectRepository))
    , m_taskListRepository(std::move(taskListRepository))
{
}

ResultEntity ProjectsApplication::newProject(const ProjectEntity &project) const
{
    // An invalid project is refused before any repository is touched.
    if (auto valid = ProjectDomain::validate(project); !valid.result)
        return valid;
    return m_projectRepository->new_(project);
}

ResultEntity ProjectsApplication::updateProject(const ProjectEntity &project) const
{
    if (auto valid = ProjectDomain::validate(project); !valid.result)
        return valid;
    // Ownership is checked against the stored record, so editing prjUserId cannot move a project
    // to another user; an unknown prjId fails here as not existing.
    if (auto owned = validateOwnership(project.prjId, project.prjUserId); !owned.result)
        return owned;
    return m_projectRepository->update(project);
}

ResultEntity ProjectsApplication::deleteProject(const QUuid &id, const QUuid &userId) const
{
    if (auto owned = validateOwnership(id, userId); !owned.result)
        return owned;

    auto lookup = m_taskListRepository->getAll(id);
    if (!lookup.result)
        return lookup;
    // A successful lookup whose data is not a QList of task lists becomes an application failure
    // rather than counting as no lists.
    const auto lists = lookup.dataAs<QList<TaskListEntity>>();
    if (!lists)
        return ResultEntity::applicationFailure(QStringLiteral("Could not load the project's task lists"));
    if (auto empty = ProjectDomain::validateNoRemainingLists(*lists); !empty.result)
        return empty;

    return m_projectRepository->delete_(id);
}

ResultEntity ProjectsApplication::getProject(const QUuid &id) const
{
    return m_projectRepository->getOne(id);
}

ResultEntity ProjectsApplication::getAllProjects(const QUuid &userId) const
{
    return m_projectRepository->getAll(userId);
}

ResultEntity ProjectsApplication::validateOwnership(const QUuid &id, const QUuid &userId) const
{
    // A failed lookup and a success without a ProjectEntity both become the same application
    // failure, so a store error also reads as the project not existing.
    const auto lookup = m_projectRepository->getOne(id);
    const auto stored = lookup.dataAs<ProjectEntity>();
    if (!lookup.result || !stored)
        return ResultEntity::applicationFailure(QStringLiteral("The project does not exist"));
    return ProjectDomain::validateOwnership(*stored, userId);
}

} // namespace tollis::tasks
