#pragma once

#include "ProjectEntity.h"
#include "TaskResult.h"

#include "StrovaConfiguration.h"

namespace tollis::tasks {

// The encrypted projects store (service "Tasks.Projects");
// every operation runs on the store's kept connection.
class ProjectsDatabase
{
public:
    // data: a ProjectsDatabase; the key is made on first use. Opens nothing.
    [[nodiscard]] static ResultEntity make();

    [[nodiscard]] ResultEntity saveProject(const ProjectEntity &project) const;
    [[nodiscard]] ResultEntity deleteProject(const QUuid &id) const;
    [[nodiscard]] ResultEntity getOneProject(const QUuid &id) const;
    // data: QList<ProjectEntity> of the user (possibly empty) on every success.
    [[nodiscard]] ResultEntity getAllProjects(const QUuid &userId) const;

private:
    explicit ProjectsDatabase(calendarproviders::StrovaConfiguration configuration);

    calendarproviders::StrovaConfiguration m_configuration;
};

} // namespace tollis::tasks
