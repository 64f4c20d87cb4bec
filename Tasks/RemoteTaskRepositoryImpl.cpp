/*
 * Carries each TaskRepository call over the API client. It uses the tasks path for items and
 * lists, and a task list's completed-tasks path for bulk deletion. Most calls are one exchange
 * mapped by the RemoteResults helpers. close, open and setDueDate instead call getOne and then
 * update, so they cost two exchanges and stop after a failed read. The texts below are the
 * not-found and bad-identifier messages.
 */
#include "RemoteTaskRepositoryImpl.h"

#include "RemoteResults.h"
#include "RemoteTaskRecords.h"
#include "UUIDText.h"

namespace tollis::tasks {

using namespace detail;

namespace {
const QString basePath = QStringLiteral("/v0/tasks");
const QString taskListsBasePath = QStringLiteral("/v0/task-lists");
const QString completedTasksPath = QStringLiteral("completed-tasks");
const QString errorNotFound = QStringLiteral("tarea no encontrada");
const QString errorInvalidServerID = QStringLiteral("el servidor devolvió una tarea con un id inválido");
} // namespace

RemoteTaskRepositoryImpl::RemoteTaskRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

ResultEntity RemoteTaskRepositoryImpl::new_(const TaskEntity &task) const
{
    return toResultEntity(m_client.post<TaskResponseDTO>(basePath, CreateTaskRequestDTO(task)), errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteTaskRepositoryImpl::update(const TaskEntity &task) const
{
    return toResultEntity(m_client.put<TaskResponseDTO>(UUIDText::itemPath(basePath, task.tasId), UpdateTaskRequestDTO(task)),
                          errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteTaskRepositoryImpl::close(const QUuid &id) const
{
    return setIsDone(id, true);
}

ResultEntity RemoteTaskRepositoryImpl::open(const QUuid &id) const
{
    return setIsDone(id, false);
}

ResultEntity RemoteTaskRepositoryImpl::setIsDone(const QUuid &id, bool isDone) const
{
    // A failed read is returned unchanged, so callers see its not-found or transport message and
    // no PUT is sent.
    auto fetched = getOne(id);
    if (!fetched.result)
        return fetched;
    // A successful getOne always holds a TaskEntity, because toResultEntity only succeeds with
    // one. The PUT goes out even when the flag already has the wanted value.
    auto task = *fetched.dataAs<TaskEntity>();
    task.tasIsDone = isDone;
    return update(task);
}

ResultEntity RemoteTaskRepositoryImpl::setDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const
{
    auto fetched = getOne(id);
    if (!fetched.result)
        return fetched;
    auto task = *fetched.dataAs<TaskEntity>();
    task.tasDueDate = dueDate;
    return update(task);
}

ResultEntity RemoteTaskRepositoryImpl::delete_(const QUuid &id) const
{
    return deleteToResultEntity(m_client.delete_(UUIDText::itemPath(basePath, id)), errorNotFound);
}

ResultEntity RemoteTaskRepositoryImpl::deleteCompleted(const QUuid &talId) const
{
    // For a list id L, the path is the item path of L under the task-lists base followed by
    // "/completed-tasks", and the body carries the confirmation.
    const QString path = UUIDText::itemPath(taskListsBasePath, talId) + QLatin1Char('/') + completedTasksPath;
    return deleteToResultEntity(m_client.delete_(path, DeleteCompletedTasksRequestDTO(true)), errorNotFound);
}

ResultEntity RemoteTaskRepositoryImpl::getOne(const QUuid &id) const
{
    return toResultEntity(m_client.get<TaskResponseDTO>(UUIDText::itemPath(basePath, id)), errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteTaskRepositoryImpl::getAll(const QUuid &talId) const
{
    const QList<networking::QueryItem> query{{QStringLiteral("taskListId"), UUIDText::lowercaseUUIDString(talId)}};
    return listToResultEntity(m_client.get<std::vector<TaskResponseDTO>>(basePath, query), errorNotFound);
}

} // namespace tollis::tasks
