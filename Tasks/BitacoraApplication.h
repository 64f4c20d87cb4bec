#pragma once

#include "BitacoraRepository.h"

#include <memory>

namespace tollis::tasks {

// The use cases of the logbook; change and delete are for the owner only.
// Contents are not validated.
class BitacoraApplication
{
public:
    explicit BitacoraApplication(std::shared_ptr<BitacoraRepository> bitacoraRepository);

    [[nodiscard]] ResultEntity newEntry(const BitacoraEntryEntity &entry) const;
    // Only when the stored entry belongs to the record's bteUserId.
    [[nodiscard]] ResultEntity updateEntry(const BitacoraEntryEntity &entry) const;
    [[nodiscard]] ResultEntity deleteEntry(const QUuid &id, const QUuid &userId) const;
    [[nodiscard]] ResultEntity getEntry(const QUuid &id) const;
    // data: QList<BitacoraEntryEntity>; every project's when none is given.
    [[nodiscard]] ResultEntity getAllEntries(const QUuid &userId, const std::optional<QUuid> &prjId) const;

private:
    [[nodiscard]] ResultEntity validateOwnership(const QUuid &id, const QUuid &userId) const;

    std::shared_ptr<BitacoraRepository> m_bitacoraRepository;
};

} // namespace tollis::tasks
