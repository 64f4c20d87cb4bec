#pragma once

#include "ProjectRepository.h"

#include "APIClient.h"

namespace tollis::tasks {

// The project repository of a Google account, over "/v0/projects". One
// exchange per call; failures in infrastructureMessage. getAll does not
// send the user: the server answers for the bearer token's user.
class RemoteProjectRepositoryImpl final : public ProjectRepository
{
public:
    explicit RemoteProjectRepositoryImpl(networking::APIClient client);

    [[nodiscard]] ResultEntity new_(const ProjectEntity &project) const override;
    [[nodiscard]] ResultEntity update(const ProjectEntity &project) const override;
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override;
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override;
    [[nodiscard]] ResultEntity getAll(const QUuid &userId) const override;

private:
    networking::APIClient m_client;
};

} // namespace tollis::tasks
