#pragma once

#include "ProjectRepository.h"
#include "TaskListRepository.h"
#include "TaskRepository.h"

#include <memory>

namespace tollis::tasks {

// The use cases of task lists over repositories of one family.
class TaskListsApplication
{
public:
    TaskListsApplication(std::shared_ptr<TaskListRepository> taskListRepository,
                         std::shared_ptr<ProjectRepository> projectRepository,
                         std::shared_ptr<TaskRepository> taskRepository);

    // Needs a name and an existing parent project; the record is stored as given.
    [[nodiscard]] ResultEntity newTaskList(const TaskListEntity &taskList) const;
    [[nodiscard]] ResultEntity editTaskList(const TaskListEntity &taskList) const;
    // Deletes the list's tasks one by one, then the list. The first failed
    // task deletion is returned at once; a failed look-up of the tasks
    // refuses the deletion, so tasks are never left without their list.
    [[nodiscard]] ResultEntity deleteTaskList(const QUuid &id) const;
    // Makes `id` the project's only default list: the chosen list is set
    // first, then the other defaults are cleared, so a failed write never
    // leaves the project without a default. The first failed write is
    // returned; success carries no data.
    [[nodiscard]] ResultEntity setDefaultTaskList(const QUuid &id, const QUuid &prjId) const;
    // data: QList<TaskListEntity>.
    [[nodiscard]] ResultEntity getAllTaskListsByPrjId(const QUuid &prjId) const;

private:
    std::shared_ptr<TaskListRepository> m_taskListRepository;
    std::shared_ptr<ProjectRepository> m_projectRepository;
    std::shared_ptr<TaskRepository> m_taskRepository;
};

} // namespace tollis::tasks
