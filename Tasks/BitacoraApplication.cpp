/*
 * Carries out logbook use cases by forwarding to the shared repository. Update and delete first
 * load the stored entry and let BitacoraDomain check that the given user owns it. Create, single
 * read and listing go straight to the repository.
 */
#include "BitacoraApplication.h"

#include "BitacoraDomain.h"

namespace tollis::tasks {

BitacoraApplication::BitacoraApplication(std::shared_ptr<BitacoraRepository> bitacoraRepository)
    : m_bitacoraRepository(std::move(bitacoraRepository))
{
}

ResultEntity BitacoraApplication::newEntry(const BitacoraEntryEntity &entry) const
{
    return m_bitacoraRepository->new_(entry);
}

ResultEntity BitacoraApplication::updateEntry(const BitacoraEntryEntity &entry) const
{
    // The owner compared is the stored one, so an update whose bteUserId differs from the stored
    // entry's is refused, and an entry cannot change owner.
    if (auto owned = validateOwnership(entry.bteId, entry.bteUserId); !owned.result)
        return owned;
    return m_bitacoraRepository->update(entry);
}

ResultEntity BitacoraApplication::deleteEntry(const QUuid &id, const QUuid &userId) const
{
    if (auto owned = validateOwnership(id, userId); !owned.result)
        return owned;
    return m_bitacoraRepository->delete_(id);
}

ResultEntity BitacoraApplication::getEntry(const QUuid &id) const
{
    return m_bitacoraRepository->getOne(id);
}

ResultEntity BitacoraApplication::getAllEntries(const QUuid &userId, const std::optional<QUuid> &prjId) const
{
    return m_bitacoraRepository->getAll(userId, prjId);
}

ResultEntity BitacoraApplication::validateOwnership(const QUuid &id, const QUuid &userId) const
{
    const auto lookup = m_bitacoraRepository->getOne(id);
    const auto stored = lookup.dataAs<BitacoraEntryEntity>();
    // Any failed lookup, including a store error, is reported as a missing entry.
    if (!lookup.result || !stored)
        return ResultEntity::applicationFailure(QStringLiteral("The bitacora entry does not exist"));
    return BitacoraDomain::validateOwnership(*stored, userId);
}

} // namespace tollis::tasks
