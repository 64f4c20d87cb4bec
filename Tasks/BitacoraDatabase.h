#pragma once

#include "BitacoraEntryEntity.h"
#include "TaskResult.h"

#include "StrovaConfiguration.h"

#include <optional>

namespace tollis::tasks {

// The encrypted logbook store (service "Tasks.Bitacora");
// every operation runs on the store's kept connection.
class BitacoraDatabase
{
public:
    [[nodiscard]] static ResultEntity make();

    [[nodiscard]] ResultEntity saveEntry(const BitacoraEntryEntity &entry) const;
    [[nodiscard]] ResultEntity deleteEntry(const QUuid &id) const;
    [[nodiscard]] ResultEntity getOneEntry(const QUuid &id) const;
    // data: QList<BitacoraEntryEntity> of the user, of `prjId` only when given.
    [[nodiscard]] ResultEntity getAllEntries(const QUuid &userId, const std::optional<QUuid> &prjId) const;

private:
    explicit BitacoraDatabase(calendarproviders::StrovaConfiguration configuration);

    calendarproviders::StrovaConfiguration m_configuration;
};

} // namespace tollis::tasks
