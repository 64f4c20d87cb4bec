#pragma once

#include "TaskListWithTasksEntity.h"

#include <ProjectEntity.h>
#include <TaskEntity.h>
#include <TaskListEntity.h>

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <variant>

namespace tollis::app {

// What the tasks detail pane shows: one list of a project with the list's
// tasks, a project with the overview of all its lists, or nothing. The
// projects screen builds a new value whenever its selection or its data
// changes and hands it to the pane, which only reads it.
class ProjectsDetailSelectionEnum
{
    Q_GADGET
    QML_VALUE_TYPE(projectsDetailSelection)

public:
    struct List
    {
        tasks::ProjectEntity project;
        tasks::TaskListEntity list;
        QList<tasks::TaskEntity> tasks;
    };

    struct Project
    {
        tasks::ProjectEntity project;
        QList<TaskListWithTasksEntity> lists;
    };

    using Value = std::variant<std::monostate, List, Project>;

    ProjectsDetailSelectionEnum() = default;

    [[nodiscard]] static ProjectsDetailSelectionEnum list(tasks::ProjectEntity project, tasks::TaskListEntity list,
                                                          QList<tasks::TaskEntity> tasks);
    [[nodiscard]] static ProjectsDetailSelectionEnum project(tasks::ProjectEntity project,
                                                             QList<TaskListWithTasksEntity> lists);
    [[nodiscard]] static ProjectsDetailSelectionEnum none() { return {}; }

    [[nodiscard]] const Value &value() const { return m_value; }
    [[nodiscard]] const List *asList() const { return std::get_if<List>(&m_value); }
    [[nodiscard]] const Project *asProject() const { return std::get_if<Project>(&m_value); }

private:
    Value m_value;
};

} // namespace tollis::app
