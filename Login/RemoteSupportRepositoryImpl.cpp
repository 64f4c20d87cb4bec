/*
 * Posts a help message to the backend as a SupportRequestDTO and reports only whether a decodable
 * SupportResponseDTO came back.
 */
#include "RemoteSupportRepositoryImpl.h"

#include "SupportWireRecords.h"

namespace tollis::login {

using calendarproviders::ResultEntity;

RemoteSupportRepositoryImpl::RemoteSupportRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

ResultEntity RemoteSupportRepositoryImpl::send(const QString &message)
{
    const auto outcome = m_client.post<SupportResponseDTO>(path, SupportRequestDTO{message});
    if (outcome.ok())
        return ResultEntity::success();
    // Any failure, decoding included, becomes an infrastructure failure whose text describe builds
    // from the error and errorNotFound.
    return ResultEntity::infrastructureFailure(networking::APIErrorMessageEnum::describe(outcome.error(), errorNotFound));
}

} // namespace tollis::login
