/*
 * Forwards each project repository call to one ProjectsDatabase operation and returns that result
 * unchanged.
 */
#pragma once

#include "ProjectRepository.h"
#include "ProjectsDatabase.h"

namespace tollis::tasks {

// The project repository of a local account: one store operation per call.
class LocalProjectRepositoryImpl final : public ProjectRepository
{
public:
    explicit LocalProjectRepositoryImpl(ProjectsDatabase database)
        : m_database(std::move(database))
    {
    }

    // new_ and update both call saveProject, which hands the store an update keyed by prjId and an
    // insert of the same values.
    [[nodiscard]] ResultEntity new_(const ProjectEntity &project) const override { return m_database.saveProject(project); }
    [[nodiscard]] ResultEntity update(const ProjectEntity &project) const override { return m_database.saveProject(project); }
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override { return m_database.deleteProject(id); }
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override { return m_database.getOneProject(id); }
    // Lists by owner; the result carries a QList<ProjectEntity>, possibly empty.
    [[nodiscard]] ResultEntity getAll(const QUuid &userId) const override { return m_database.getAllProjects(userId); }

private:
    ProjectsDatabase m_database;
};

} // namespace tollis::tasks
