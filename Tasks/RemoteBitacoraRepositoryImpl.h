#pragma once

#include "BitacoraRepository.h"

#include "APIClient.h"

namespace tollis::tasks {

// The logbook repository of a Google account, over "/v0/bitacora-entries".
// An update sends the content alone.
class RemoteBitacoraRepositoryImpl final : public BitacoraRepository
{
public:
    explicit RemoteBitacoraRepositoryImpl(networking::APIClient client);

    [[nodiscard]] ResultEntity new_(const BitacoraEntryEntity &entry) const override;
    [[nodiscard]] ResultEntity update(const BitacoraEntryEntity &entry) const override;
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override;
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override;
    // Query "projectId" only when a project is given.
    [[nodiscard]] ResultEntity getAll(const QUuid &userId, const std::optional<QUuid> &prjId) const override;

private:
    networking::APIClient m_client;
};

} // namespace tollis::tasks
