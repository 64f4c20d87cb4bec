#pragma once

#include "BitacoraEntryEntity.h"
#include "TaskResult.h"

#include <optional>

namespace tollis::tasks {

// Where logbook entries are kept; the contract is ProjectRepository's.
class BitacoraRepository
{
public:
    virtual ~BitacoraRepository() = default;

    [[nodiscard]] virtual ResultEntity new_(const BitacoraEntryEntity &entry) const = 0;
    [[nodiscard]] virtual ResultEntity update(const BitacoraEntryEntity &entry) const = 0;
    [[nodiscard]] virtual ResultEntity delete_(const QUuid &id) const = 0;
    [[nodiscard]] virtual ResultEntity getOne(const QUuid &id) const = 0;
    // The user's entries; only those of `prjId` when one is given.
    [[nodiscard]] virtual ResultEntity getAll(const QUuid &userId, const std::optional<QUuid> &prjId) const = 0;
};

} // namespace tollis::tasks
