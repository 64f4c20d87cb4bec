#pragma once

#include "BitacoraApplication.h"
#include "DailyTasksApplication.h"
#include "ProjectsApplication.h"
#include "TaskListsApplication.h"
#include "TasksApplication.h"

#include "APIClient.h"

#include <optional>

namespace tollis::tasks {

// Where a screen gets its five task use cases: over the backend for a
// Google account, over the five encrypted local stores for any other. The
// two storages are never mixed in one set.
class TasksApplicationFactory
{
public:
    TasksApplicationFactory() = delete;

    struct Applications
    {
        ProjectsApplication projects;
        TaskListsApplication taskLists;
        TasksApplication tasks;
        DailyTasksApplication dailyTasks;
        BitacoraApplication bitacora;
    };

    // Synchronous. data: Applications. A Google account without a client
    // fails with "No hay conexión configurada para la cuenta de Google"; a
    // local store that cannot be made with "No se pudo abrir la base de
    // datos local" (all five are made first, so every key exists afterwards).
    [[nodiscard]] static ResultEntity make(bool isGoogleAccount, const std::optional<networking::APIClient> &apiClient);

private:
    [[nodiscard]] static ResultEntity buildApplications(std::shared_ptr<ProjectRepository> projectRepository,
                                                        std::shared_ptr<TaskListRepository> taskListRepository,
                                                        std::shared_ptr<TaskRepository> taskRepository,
                                                        std::shared_ptr<DailyTaskRepository> dailyTaskRepository,
                                                        std::shared_ptr<BitacoraRepository> bitacoraRepository);
};

} // namespace tollis::tasks
