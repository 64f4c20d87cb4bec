/*
 * Keeps calendar accounts as rows of one table in the encrypted Strova store, converting entities
 * through CalendarProviderStrovaMapper on the way in and out. make() builds the configuration
 * once. Every later operation passes a lambda to withStrova, which hands it to
 * StrovaDatabaseOpener::run with that configuration. Writes go through writeTransaction, whose
 * optional error becomes a databaseFailure. Reads step prepared statements and turn each row into
 * a model with modelFromRow.
 */
#include "CalendarProviderDatabase.h"

#include "CalendarProviderStrovaMapper.h"
#include "StrovaDatabaseOpener.h"
#include "StrovaEncryptedConfigurationFactory.h"


namespace tollis::calendarproviders {

namespace {

const QString notRegistered = QStringLiteral("No provider is registered with that id");
const QString selectColumns = QStringLiteral(
    "SELECT capId, capProvider, capDisplayName, capDescription, capEmail, capIsEnabled, capRegisteredAt "
    "FROM CalendarProviderStrovaModel");

// Dates are stored as milliseconds since the epoch, so a date one second after the epoch is stored
// as 1000; an invalid QDateTime becomes SQL NULL, so the column can be empty.
StrovaValue dateValue(const QDateTime &date)
{
    if (!date.isValid())
        return std::monostate{};
    return qint64(date.toMSecsSinceEpoch());
}

// The column indexes 0 to 6 must follow the column order of selectColumns; changing one without
// the other puts values into the wrong fields without any error.
CalendarProviderStrovaModel modelFromRow(const StrovaStatement &row)
{
    CalendarProviderStrovaModel model;
    model.capId = row.columnText(0);
    model.capProvider = row.columnText(1);
    model.capDisplayName = row.columnText(2);
    model.capDescription = row.columnText(3);
    model.capEmail = row.columnText(4);
    // Any non-zero integer reads as enabled, which matches the 1 or 0 that save writes.
    model.capIsEnabled = row.columnInt64(5) != 0;
    // A NULL date leaves capRegisteredAt at the model's default, an invalid QDateTime.
    if (!row.columnIsNull(6))
        model.capRegisteredAt = QDateTime::fromMSecsSinceEpoch(row.columnInt64(6), Qt::UTC);
    return model;
}

} // namespace

const QString CalendarProviderDatabase::createTableStatement = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS CalendarProviderStrovaModel ("
    "capId TEXT PRIMARY KEY NOT NULL, "
    "capProvider TEXT NOT NULL, "
    "capDisplayName TEXT NOT NULL, "
    "capDescription TEXT NOT NULL, "
    "capEmail TEXT NOT NULL, "
    "capIsEnabled INTEGER NOT NULL DEFAULT 1, "
    "capRegisteredAt INTEGER)");

ResultEntity CalendarProviderDatabase::make()
{
    const ResultEntity made = StrovaEncryptedConfigurationFactory::make(keychainService, schemaVersion, {},
                                                                        {createTableStatement});
    // A failed make and a success holding data of another type both end here, in a failure that
    // keeps only the infrastructure message.
    const std::optional<StrovaConfiguration> configuration =
        made.result ? made.dataAs<StrovaConfiguration>() : std::nullopt;
    if (!configuration) {
        ResultEntity failure;
        failure.infrastructureMessage = made.infrastructureMessage;
        return failure;
    }
    return ResultEntity::success(CalendarProviderDatabase(*configuration));
}

CalendarProviderDatabase::CalendarProviderDatabase(StrovaConfiguration configuration)
    : m_configuration(std::move(configuration))
{
}

ResultEntity CalendarProviderDatabase::withStrova(const std::function<ResultEntity(StrovaDatabase &)> &operation) const
{
    return StrovaDatabaseOpener::run(m_configuration, operation);
}

ResultEntity CalendarProviderDatabase::save(const CalendarProviderEntity &provider) const
{
    const CalendarProviderStrovaModel model = CalendarProviderStrovaMapper::toStrovaModel(provider);
    return withStrova([&](StrovaDatabase &db) {
        const auto error = db.writeTransaction([&](StrovaDatabase &tx) {
            // Both statements bind the same seven values by index, so the value list must stay in
            // the order capId, capProvider, capDisplayName, capDescription, capEmail,
            // capIsEnabled, capRegisteredAt.
            return tx.insertOrUpdate(
                QStringLiteral("UPDATE CalendarProviderStrovaModel SET capProvider = ?2, capDisplayName = ?3, "
                               "capDescription = ?4, capEmail = ?5, capIsEnabled = ?6, capRegisteredAt = ?7 "
                               "WHERE capId = ?1"),
                QStringLiteral("INSERT INTO CalendarProviderStrovaModel (capId, capProvider, capDisplayName, "
                               "capDescription, capEmail, capIsEnabled, capRegisteredAt) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                {model.capId, model.capProvider, model.capDisplayName, model.capDescription, model.capEmail,
                 qint64(model.capIsEnabled ? 1 : 0), dateValue(model.capRegisteredAt)});
        });
        return error ? ResultEntity::databaseFailure(error->description) : ResultEntity::success();
    });
}

ResultEntity CalendarProviderDatabase::remove(const QString &id) const
{
    return withStrova([&](StrovaDatabase &db) {
        // The existence check runs before any write, so removing an id that is not stored opens no
        // transaction and still succeeds.
        StrovaStatement lookup = db.prepare(QStringLiteral("SELECT 1 FROM CalendarProviderStrovaModel WHERE capId = ?1"));
        lookup.bindText(1, id);
        const StrovaStatement::Step found = lookup.step();
        if (found == StrovaStatement::Error)
            return ResultEntity::databaseFailure(lookup.error().description);
        if (found == StrovaStatement::Done)
            return ResultEntity::success();
        lookup.reset(); // the read is over before the write starts
        const auto error = db.writeTransaction([&](StrovaDatabase &tx) {
            return tx.execute(QStringLiteral("DELETE FROM CalendarProviderStrovaModel WHERE capId = ?1"), {id});
        });
        return error ? ResultEntity::databaseFailure(error->description) : ResultEntity::success();
    });
}

ResultEntity CalendarProviderDatabase::getOne(const QString &id) const
{
    return withStrova([&](StrovaDatabase &db) {
        StrovaStatement row = db.prepare(selectColumns + QStringLiteral(" WHERE capId = ?1"));
        row.bindText(1, id);
        const StrovaStatement::Step step = row.step();
        if (step == StrovaStatement::Error)
            return ResultEntity::databaseFailure(row.error().description);
        // A row whose capProvider names no known kind is reported the same way as a missing id.
        if (step == StrovaStatement::Row) {
            if (auto entity = CalendarProviderStrovaMapper::toEntity(modelFromRow(row)))
                return ResultEntity::success(*entity);
        }
        return ResultEntity::domainFailure(notRegistered);
    });
}

ResultEntity CalendarProviderDatabase::getAll() const
{
    return withStrova([&](StrovaDatabase &db) {
        // Ordering by rowid gives insertion order, and an UPDATE keeps a row's rowid, so an edited
        // account keeps its place.
        StrovaStatement rows = db.prepare(selectColumns + QStringLiteral(" ORDER BY rowid"));
        CalendarProviderEntityList providers;
        // The loop stops at the first step that is not a row, whether the statement is done or has
        // failed; failed() then tells the two apart, and on an error the accounts gathered so far
        // are dropped.
        while (rows.step() == StrovaStatement::Row) {
            if (auto entity = CalendarProviderStrovaMapper::toEntity(modelFromRow(rows)))
                providers.append(*entity);
        }
        if (rows.failed())
            return ResultEntity::databaseFailure(rows.error().description);
        return ResultEntity::success(providers);
    });
}

} // namespace tollis::calendarproviders
