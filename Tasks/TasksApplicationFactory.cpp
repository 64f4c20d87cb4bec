/*
 * Builds the five application objects from one set of repositories. make chooses remote
 * implementations built on the API client, or local ones built on the five encrypted stores.
 * buildApplications wires them so that applications share repository instances. Any failure in
 * choosing or opening storage returns before an application is built; on success, data holds the
 * Applications struct.
 */
#include "TasksApplicationFactory.h"

#include "BitacoraDatabase.h"
#include "DailyTasksDatabase.h"
#include "LocalBitacoraRepositoryImpl.h"
#include "LocalDailyTaskRepositoryImpl.h"
#include "LocalProjectRepositoryImpl.h"
#include "LocalTaskListRepositoryImpl.h"
#include "LocalTaskRepositoryImpl.h"
#include "ProjectsDatabase.h"
#include "RemoteBitacoraRepositoryImpl.h"
#include "RemoteDailyTaskRepositoryImpl.h"
#include "RemoteProjectRepositoryImpl.h"
#include "RemoteTaskListRepositoryImpl.h"
#include "RemoteTaskRepositoryImpl.h"
#include "TaskListsDatabase.h"
#include "TasksDatabase.h"

namespace tollis::tasks {

ResultEntity TasksApplicationFactory::make(bool isGoogleAccount, const std::optional<networking::APIClient> &apiClient)
{
    // The remote branch needs only the client; no local store is made for it.
    if (isGoogleAccount) {
        if (!apiClient)
            return ResultEntity::infrastructureFailure(QStringLiteral("No hay conexión configurada para la cuenta de Google"));
        // All five remote repositories are built from the same client.
        return buildApplications(std::make_shared<RemoteProjectRepositoryImpl>(*apiClient),
                                 std::make_shared<RemoteTaskListRepositoryImpl>(*apiClient),
                                 std::make_shared<RemoteTaskRepositoryImpl>(*apiClient),
                                 std::make_shared<RemoteDailyTaskRepositoryImpl>(*apiClient),
                                 std::make_shared<RemoteBitacoraRepositoryImpl>(*apiClient));
    }

    // All five first, so that a later store's key is made even when an
    // earlier store failed.
    const ResultEntity projects = ProjectsDatabase::make();
    const ResultEntity taskLists = TaskListsDatabase::make();
    const ResultEntity tasks = TasksDatabase::make();
    const ResultEntity dailyTasks = DailyTasksDatabase::make();
    const ResultEntity bitacora = BitacoraDatabase::make();

    // A store whose make succeeded but holds no store in data also counts as failed.
    const auto projectsStore = projects.result ? projects.dataAs<ProjectsDatabase>() : std::nullopt;
    const auto taskListsStore = taskLists.result ? taskLists.dataAs<TaskListsDatabase>() : std::nullopt;
    const auto tasksStore = tasks.result ? tasks.dataAs<TasksDatabase>() : std::nullopt;
    const auto dailyTasksStore = dailyTasks.result ? dailyTasks.dataAs<DailyTasksDatabase>() : std::nullopt;
    const auto bitacoraStore = bitacora.result ? bitacora.dataAs<BitacoraDatabase>() : std::nullopt;
    // One missing store fails the whole set, and the individual failure messages are replaced by
    // one fixed text.
    if (!projectsStore || !taskListsStore || !tasksStore || !dailyTasksStore || !bitacoraStore)
        return ResultEntity::infrastructureFailure(QStringLiteral("No se pudo abrir la base de datos local"));

    // Each local repository takes its matching store, so every repository here is local.
    return buildApplications(std::make_shared<LocalProjectRepositoryImpl>(*projectsStore),
                             std::make_shared<LocalTaskListRepositoryImpl>(*taskListsStore),
                             std::make_shared<LocalTaskRepositoryImpl>(*tasksStore),
                             std::make_shared<LocalDailyTaskRepositoryImpl>(*dailyTasksStore),
                             std::make_shared<LocalBitacoraRepositoryImpl>(*bitacoraStore));
}

ResultEntity TasksApplicationFactory::buildApplications(std::shared_ptr<ProjectRepository> projectRepository,
                                                        std::shared_ptr<TaskListRepository> taskListRepository,
                                                        std::shared_ptr<TaskRepository> taskRepository,
                                                        std::shared_ptr<DailyTaskRepository> dailyTaskRepository,
                                                        std::shared_ptr<BitacoraRepository> bitacoraRepository)
{
    // The same taskListRepository instance goes to three applications, and projectRepository and
    // taskRepository each go to two, so those applications all work on one instance.
    return ResultEntity::success(Applications{
        ProjectsApplication(projectRepository, taskListRepository),
        TaskListsApplication(taskListRepository, projectRepository, taskRepository),
        TasksApplication(taskRepository, taskListRepository),
        DailyTasksApplication(dailyTaskRepository),
        BitacoraApplication(bitacoraRepository),
    });
}

} // namespace tollis::tasks
