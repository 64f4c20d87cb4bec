/*
 * Maps the logbook repository onto the backend's REST paths under basePath: each call is one
 * request through APIClient, and its outcome goes through the RemoteResults converters with the
 * failure texts below. Item paths come from UUIDText::itemPath on basePath.
 */
#include "RemoteBitacoraRepositoryImpl.h"

#include "RemoteBitacoraRecords.h"
#include "RemoteResults.h"
#include "UUIDText.h"

namespace tollis::tasks {

using namespace detail;

namespace {
const QString basePath = QStringLiteral("/v0/bitacora-entries");
// Failure texts handed to the converters; which outcome uses which is decided there.
const QString errorNotFound = QStringLiteral("entrada de bitácora no encontrada");
const QString errorInvalidServerID = QStringLiteral("el servidor devolvió una entrada de bitácora con un id inválido");
} // namespace

RemoteBitacoraRepositoryImpl::RemoteBitacoraRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

ResultEntity RemoteBitacoraRepositoryImpl::new_(const BitacoraEntryEntity &entry) const
{
    // POST sends only project, date and content; the result data is the record the server returns,
    // with its bteId.
    return toResultEntity(m_client.post<BitacoraEntryResponseDTO>(basePath, CreateBitacoraEntryRequestDTO(entry)), errorNotFound,
                          errorInvalidServerID);
}

ResultEntity RemoteBitacoraRepositoryImpl::update(const BitacoraEntryEntity &entry) const
{
    // PUT sends the content alone, so a changed date or project on the entity does not reach the
    // server.
    return toResultEntity(
        m_client.put<BitacoraEntryResponseDTO>(UUIDText::itemPath(basePath, entry.bteId), UpdateBitacoraEntryRequestDTO(entry)),
        errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteBitacoraRepositoryImpl::delete_(const QUuid &id) const
{
    return deleteToResultEntity(m_client.delete_(UUIDText::itemPath(basePath, id)), errorNotFound);
}

ResultEntity RemoteBitacoraRepositoryImpl::getOne(const QUuid &id) const
{
    return toResultEntity(m_client.get<BitacoraEntryResponseDTO>(UUIDText::itemPath(basePath, id)), errorNotFound,
                          errorInvalidServerID);
}

// The user id is not sent: the request carries only the optional projectId filter.
ResultEntity RemoteBitacoraRepositoryImpl::getAll(const QUuid &, const std::optional<QUuid> &prjId) const
{
    QList<networking::QueryItem> query;
    if (prjId)
        query.append({QStringLiteral("projectId"), UUIDText::lowercaseUUIDString(*prjId)});
    return listToResultEntity(m_client.get<std::vector<BitacoraEntryResponseDTO>>(basePath, query), errorNotFound);
}

} // namespace tollis::tasks
