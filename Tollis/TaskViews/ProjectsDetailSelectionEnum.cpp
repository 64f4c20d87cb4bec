/*
 * Builds the two non-empty kinds of selection by moving the given entities into the variant. Each
 * factory starts from a default value, which holds std::monostate, and then replaces that
 * alternative.
 */
#include "ProjectsDetailSelectionEnum.h"

namespace tollis::app {

ProjectsDetailSelectionEnum ProjectsDetailSelectionEnum::list(tasks::ProjectEntity project, tasks::TaskListEntity list,
                                                              QList<tasks::TaskEntity> tasks)
{
    ProjectsDetailSelectionEnum selection;
    selection.m_value = List{std::move(project), std::move(list), std::move(tasks)};
    return selection;
}

ProjectsDetailSelectionEnum ProjectsDetailSelectionEnum::project(tasks::ProjectEntity project,
                                                                 QList<TaskListWithTasksEntity> lists)
{
    ProjectsDetailSelectionEnum selection;
    selection.m_value = Project{std::move(project), std::move(lists)};
    return selection;
}

} // namespace tollis::app
