#pragma once

#include <ProjectEntity.h>
#include <TaskListEntity.h>

#include <QList>
#include <QUuid>

namespace tollis::app {

// One project of the projects workspace with its task lists, in the order
// the store returned them. Its identity is the project's.
struct ProjectWithListsEntity
{
    tasks::ProjectEntity project;
    QList<tasks::TaskListEntity> lists;

    [[nodiscard]] QUuid id() const { return project.prjId; }
};

} // namespace tollis::app
