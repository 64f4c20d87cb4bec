/*
 * Copies a project field for field between the entity and the store's row model. Both directions
 * use positional braces, so a field added to either struct must be added to both lists in the same
 * order.
 */
#pragma once

#include "ProjectEntity.h"
#include "ProjectStrovaModel.h"

namespace tollis::tasks {

class ProjectStrovaMapper
{
public:
    ProjectStrovaMapper() = delete;

    [[nodiscard]] static ProjectStrovaModel toStrovaModel(const ProjectEntity &project)
    {
        return {project.prjId, project.prjUserId, project.prjName, project.prjDescription, project.prjShowEveryDay};
    }
    [[nodiscard]] static ProjectEntity toEntity(const ProjectStrovaModel &model)
    {
        return {model.prjId, model.prjUserId, model.prjName, model.prjDescription, model.prjShowEveryDay};
    }
};

} // namespace tollis::tasks
