/*
 * Carries each TaskListRepository call over the API client as one exchange on the task-lists path,
 * and maps the answers through the RemoteResults helpers. Item calls address the list by its
 * identifier below the base path. Update takes that identifier from the entity it sends, so the
 * body itself never names the list. The two texts below are the not-found and bad-identifier
 * messages that callers see.
 */
#include "RemoteTaskListRepositoryImpl.h"

#include "RemoteResults.h"
#include "RemoteTaskListRecords.h"
#include "UUIDText.h"

namespace tollis::tasks {

using namespace detail;

namespace {
const QString basePath = QStringLiteral("/v0/task-lists");
const QString errorNotFound = QStringLiteral("listado no encontrado");
const QString errorInvalidServerID = QStringLiteral("el servidor devolvió un listado con un id inválido");
} // namespace

RemoteTaskListRepositoryImpl::RemoteTaskListRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

ResultEntity RemoteTaskListRepositoryImpl::new_(const TaskListEntity &taskList) const
{
    return toResultEntity(m_client.post<TaskListResponseDTO>(basePath, CreateTaskListRequestDTO(taskList)), errorNotFound,
                          errorInvalidServerID);
}

ResultEntity RemoteTaskListRepositoryImpl::update(const TaskListEntity &taskList) const
{
    return toResultEntity(
        m_client.put<TaskListResponseDTO>(UUIDText::itemPath(basePath, taskList.talId), UpdateTaskListRequestDTO(taskList)),
        errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteTaskListRepositoryImpl::delete_(const QUuid &id) const
{
    return deleteToResultEntity(m_client.delete_(UUIDText::itemPath(basePath, id)), errorNotFound);
}

ResultEntity RemoteTaskListRepositoryImpl::getOne(const QUuid &id) const
{
    return toResultEntity(m_client.get<TaskListResponseDTO>(UUIDText::itemPath(basePath, id)), errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteTaskListRepositoryImpl::getAll(const QUuid &prjId) const
{
    // The project goes as lower-case UUID text in the query, so one GET returns all of that
    // project's lists.
    const QList<networking::QueryItem> query{{QStringLiteral("projectId"), UUIDText::lowercaseUUIDString(prjId)}};
    return listToResultEntity(m_client.get<std::vector<TaskListResponseDTO>>(basePath, query), errorNotFound);
}

} // namespace tollis::tasks
