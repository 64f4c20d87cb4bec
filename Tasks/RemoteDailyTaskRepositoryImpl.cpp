/*
 * Maps the daily-task repository onto the backend under basePath, one request per call, converted
 * by the RemoteResults helpers. The done state changes only through the toggle endpoint, so close
 * and open both go through setIsDone, which reads the task first and toggles only when its state
 * differs.
 */
#include "RemoteDailyTaskRepositoryImpl.h"

#include "DateFormatUtil.h"
#include "RemoteDailyTaskRecords.h"
#include "RemoteResults.h"
#include "UUIDText.h"

namespace tollis::tasks {

using namespace detail;

namespace {
const QString basePath = QStringLiteral("/v0/daily-tasks");
// Failure texts handed to the converters; errorToggleNotApplied is used by setIsDone alone.
const QString errorNotFound = QStringLiteral("tarea diaria no encontrada");
const QString errorInvalidServerID = QStringLiteral("el servidor devolvió una tarea diaria con un id inválido");
const QString errorToggleNotApplied = QStringLiteral("el servidor no aplicó el cambio de estado de la tarea diaria");
} // namespace

RemoteDailyTaskRepositoryImpl::RemoteDailyTaskRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

ResultEntity RemoteDailyTaskRepositoryImpl::new_(const DailyTaskEntity &dailyTask) const
{
    return toResultEntity(m_client.post<DailyTaskResponseDTO>(basePath, CreateDailyTaskRequestDTO(dailyTask)), errorNotFound,
                          errorInvalidServerID);
}

ResultEntity RemoteDailyTaskRepositoryImpl::update(const DailyTaskEntity &dailyTask) const
{
    // PUT sends only the title; date and done state are not sent.
    return toResultEntity(
        m_client.put<DailyTaskResponseDTO>(UUIDText::itemPath(basePath, dailyTask.dtaId), UpdateDailyTaskRequestDTO(dailyTask)),
        errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteDailyTaskRepositoryImpl::close(const QUuid &id) const
{
    return setIsDone(id, true);
}

ResultEntity RemoteDailyTaskRepositoryImpl::open(const QUuid &id) const
{
    return setIsDone(id, false);
}

ResultEntity RemoteDailyTaskRepositoryImpl::setIsDone(const QUuid &id, bool isDone) const
{
    // Reads first because the toggle flips whatever the server holds; a failed read is returned as
    // it is.
    auto fetched = getOne(id);
    if (!fetched.result)
        return fetched;
    const auto task = fetched.dataAs<DailyTaskEntity>();
    // Already in the wanted state means no PATCH, and the read result is returned: closing a task
    // whose dtaIsDone is true returns the fetched task unchanged.
    if (!task || task->dtaIsDone == isDone)
        return fetched;

    // The toggle names no state: the server flips what it holds. Another
    // client may have flipped it in between, so the answer is checked.
    auto toggled = toResultEntity(m_client.patch<DailyTaskResponseDTO>(UUIDText::itemPath(basePath, id) + QStringLiteral("/toggle")),
                                  errorNotFound, errorInvalidServerID);
    if (!toggled.result)
        return toggled;
    // A toggle answered with the wrong state becomes an infrastructure failure, not a success.
    if (toggled.dataAs<DailyTaskEntity>()->dtaIsDone != isDone)
        return ResultEntity::infrastructureFailure(errorToggleNotApplied);
    return toggled;
}

ResultEntity RemoteDailyTaskRepositoryImpl::delete_(const QUuid &id) const
{
    return deleteToResultEntity(m_client.delete_(UUIDText::itemPath(basePath, id)), errorNotFound);
}

ResultEntity RemoteDailyTaskRepositoryImpl::getOne(const QUuid &id) const
{
    return toResultEntity(m_client.get<DailyTaskResponseDTO>(UUIDText::itemPath(basePath, id)), errorNotFound, errorInvalidServerID);
}

// The user id is not sent; the day goes as the query item date, formatted by
// DateFormatUtil::yyyyMMdd.
ResultEntity RemoteDailyTaskRepositoryImpl::getAll(const QUuid &, const QDateTime &date) const
{
    const QList<networking::QueryItem> query{{QStringLiteral("date"), DateFormatUtil::yyyyMMdd(date)}};
    return listToResultEntity(m_client.get<std::vector<DailyTaskResponseDTO>>(basePath, query), errorNotFound);
}

} // namespace tollis::tasks
