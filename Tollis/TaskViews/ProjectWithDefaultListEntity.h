#pragma once

#include <ProjectEntity.h>
#include <TaskEntity.h>
#include <TaskListEntity.h>

#include <QList>
#include <QUuid>

#include <optional>

namespace tollis::app {

// One project of the schedule's projects pane with its default list and
// that list's tasks; no list (and no tasks) when the project has none that
// could serve. Its identity is the project's.
struct ProjectWithDefaultListEntity
{
    tasks::ProjectEntity project;
    std::optional<tasks::TaskListEntity> list;
    QList<tasks::TaskEntity> tasks;

    [[nodiscard]] QUuid id() const { return project.prjId; }
};

} // namespace tollis::app
