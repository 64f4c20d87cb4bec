/*
 * Forwards each logbook repository call to one BitacoraDatabase operation and returns its result
 * unchanged; the repository holds its own copy of the database object.
 */
#pragma once

#include "BitacoraDatabase.h"
#include "BitacoraRepository.h"

namespace tollis::tasks {

// The logbook repository of a local account: one store operation per call.
class LocalBitacoraRepositoryImpl final : public BitacoraRepository
{
public:
    explicit LocalBitacoraRepositoryImpl(BitacoraDatabase database)
        : m_database(std::move(database))
    {
    }

    // new_ and update both go through saveEntry, so the store alone decides whether the record is
    // added or replaced.
    [[nodiscard]] ResultEntity new_(const BitacoraEntryEntity &entry) const override { return m_database.saveEntry(entry); }
    [[nodiscard]] ResultEntity update(const BitacoraEntryEntity &entry) const override { return m_database.saveEntry(entry); }
    [[nodiscard]] ResultEntity delete_(const QUuid &id) const override { return m_database.deleteEntry(id); }
    [[nodiscard]] ResultEntity getOne(const QUuid &id) const override { return m_database.getOneEntry(id); }
    [[nodiscard]] ResultEntity getAll(const QUuid &userId, const std::optional<QUuid> &prjId) const override
    {
        // The optional project is passed on as it is; how an absent one filters is up to
        // getAllEntries.
        return m_database.getAllEntries(userId, prjId);
    }

private:
    BitacoraDatabase m_database;
};

} // namespace tollis::tasks
