/*
 * Carries each ProjectRepository call over the API client as one HTTP exchange on the projects
 * path, and turns the answer into a ResultEntity with the RemoteResults helpers. Create and update
 * send request records built from the entity, and single-item calls expect one ProjectResponseDTO
 * back. The two Spanish texts below are what a caller sees for a not-found answer or for a server
 * identifier that does not parse.
 */
#include "RemoteProjectRepositoryImpl.h"

#include "RemoteProjectRecords.h"
#include "RemoteResults.h"
#include "UUIDText.h"

namespace tollis::tasks {

using namespace detail;

namespace {
const QString basePath = QStringLiteral("/v0/projects");
const QString errorNotFound = QStringLiteral("proyecto no encontrado");
const QString errorInvalidServerID = QStringLiteral("el servidor devolvió un proyecto con un id inválido");
} // namespace

RemoteProjectRepositoryImpl::RemoteProjectRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

ResultEntity RemoteProjectRepositoryImpl::new_(const ProjectEntity &project) const
{
    return toResultEntity(m_client.post<ProjectResponseDTO>(basePath, CreateProjectRequestDTO(project)), errorNotFound,
                          errorInvalidServerID);
}

ResultEntity RemoteProjectRepositoryImpl::update(const ProjectEntity &project) const
{
    return toResultEntity(m_client.put<ProjectResponseDTO>(UUIDText::itemPath(basePath, project.prjId), UpdateProjectRequestDTO(project)),
                          errorNotFound, errorInvalidServerID);
}

ResultEntity RemoteProjectRepositoryImpl::delete_(const QUuid &id) const
{
    return deleteToResultEntity(m_client.delete_(UUIDText::itemPath(basePath, id)), errorNotFound);
}

ResultEntity RemoteProjectRepositoryImpl::getOne(const QUuid &id) const
{
    return toResultEntity(m_client.get<ProjectResponseDTO>(UUIDText::itemPath(basePath, id)), errorNotFound, errorInvalidServerID);
}

// Records with unparseable identifiers are dropped from the list rather than failing the whole
// call.
ResultEntity RemoteProjectRepositoryImpl::getAll(const QUuid &) const
{
    return listToResultEntity(m_client.get<std::vector<ProjectResponseDTO>>(basePath), errorNotFound);
}

} // namespace tollis::tasks
