#pragma once

#include "BitacoraEntryEntity.h"
#include "TaskResult.h"

namespace tollis::tasks {

// The one rule of logbook entries: only their owner changes or deletes them.
class BitacoraDomain
{
public:
    BitacoraDomain() = delete;

    [[nodiscard]] static ResultEntity validateOwnership(const BitacoraEntryEntity &storedEntry, const QUuid &userId);
};

} // namespace tollis::tasks
