/*
 * Keeps logbook entries in one table of a Strova store. make() opens the store from the shared
 * kind description and wraps its configuration, and each operation then runs its statements
 * through withStrova on that configuration. Rows are turned back into entities through readEntry
 * and the mapper, and readEntry yields nothing for a row it cannot decode.
 */
#include "BitacoraDatabase.h"

#include "BitacoraEntryStrovaMapper.h"
#include "TaskStoreSupport.h"

namespace tollis::tasks {

using namespace detail;

namespace {

const StoreKind &kind()
{
    // Built once on first use and shared by every call. It holds the service name, table, key
    // column, not-found message, and the statements that create the table and its (bteUserId,
    // prjId) index, which matches the filters of getAllEntries.
    static const StoreKind k{
        QStringLiteral("Tasks.Bitacora"), QStringLiteral("BitacoraEntryStrovaModel"), QStringLiteral("bteId"),
        QStringLiteral("The bitacora entry does not exist"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS BitacoraEntryStrovaModel (bteId BLOB PRIMARY KEY NOT NULL, "
                       "bteUserId BLOB NOT NULL, prjId BLOB NOT NULL, bteDate INTEGER, bteContent TEXT NOT NULL)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS BitacoraEntryStrovaModel_bteUserId_prjId ON BitacoraEntryStrovaModel (bteUserId, prjId)")};
    return k;
}

const QString columns = QStringLiteral(
    "SELECT bteId, bteUserId, prjId, bteDate, bteContent FROM BitacoraEntryStrovaModel ");

std::optional<BitacoraEntryEntity> readEntry(const StrovaStatement &row)
{
    const auto bteId = readUuid(row, 0);
    const auto bteUserId = readUuid(row, 1);
    const auto prjId = readUuid(row, 2);
    // An unreadable date column fails the whole row, while a NULL date becomes an invalid
    // QDateTime through value_or.
    const auto date = readOptionalInstant(row, 3);
    if (!bteId || !bteUserId || !prjId || !date)
        return std::nullopt;
    return BitacoraEntryStrovaMapper::toEntity({*bteId, *bteUserId, *prjId, date->value_or(QDateTime()), row.columnText(4)});
}

} // namespace

BitacoraDatabase::BitacoraDatabase(calendarproviders::StrovaConfiguration configuration)
    : m_configuration(std::move(configuration))
{
}

ResultEntity BitacoraDatabase::make()
{
    const auto made = makeStoreConfiguration(kind());
    if (!made.result)
        return made;
    // The constructor is private, so this is the only way to get a store; on success the result's
    // data holds the BitacoraDatabase by value.
    return ResultEntity::success(BitacoraDatabase(*made.dataAs<StrovaConfiguration>()));
}

ResultEntity BitacoraDatabase::saveEntry(const BitacoraEntryEntity &entry) const
{
    const BitacoraEntryStrovaModel model = BitacoraEntryStrovaMapper::toStrovaModel(entry);
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // Both statements bind the same five values as ?1 to ?5, with bteId first, so saveRow can
        // write the row with either one; the update is keyed on bteId.
        return saveRow(db,
                       QStringLiteral("UPDATE BitacoraEntryStrovaModel SET bteUserId = ?2, prjId = ?3, bteDate = ?4, "
                                      "bteContent = ?5 WHERE bteId = ?1"),
                       QStringLiteral("INSERT INTO BitacoraEntryStrovaModel (bteId, bteUserId, prjId, bteDate, bteContent) "
                                      "VALUES (?1, ?2, ?3, ?4, ?5)"),
                       {uuidValue(model.bteId), uuidValue(model.bteUserId), uuidValue(model.prjId), instantValue(model.bteDate),
                        model.bteContent});
    });
}

ResultEntity BitacoraDatabase::deleteEntry(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return changeById(db, kind(), QStringLiteral("DELETE FROM BitacoraEntryStrovaModel WHERE bteId = ?1"), {uuidValue(id)});
    });
}

ResultEntity BitacoraDatabase::getOneEntry(const QUuid &id) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        return getById<BitacoraEntryEntity>(db, kind(), columns + QStringLiteral("WHERE bteId = ?1"), id, readEntry);
    });
}

ResultEntity BitacoraDatabase::getAllEntries(const QUuid &userId, const std::optional<QUuid> &prjId) const
{
    return withStrova(m_configuration, [&](StrovaDatabase &db) {
        // With a project, rows must match both user and project; without one, every project of the
        // user is returned, in rowid order either way.
        if (prjId) {
            return listByFilter<BitacoraEntryEntity>(
                db, columns + QStringLiteral("WHERE bteUserId = ?1 AND prjId = ?2 ORDER BY rowid"),
                {uuidValue(userId), uuidValue(*prjId)}, readEntry);
        }
        return listByFilter<BitacoraEntryEntity>(db, columns + QStringLiteral("WHERE bteUserId = ?1 ORDER BY rowid"),
                                                 {uuidValue(userId)}, readEntry);
    });
}

} // namespace tollis::tasks
