/*
 * Implements the helpers the task stores share. A store gets its configuration from
 * makeStoreConfiguration, and each operation runs inside withStrova. Inside it, writes go through
 * saveRow, changeById or deleteByFilter, each in its own write transaction. The value converters
 * fix the column forms: UUIDs as 16-byte RFC 4122 blobs, instants as milliseconds in an integer
 * column, and absent values as NULL. The readers reverse these forms and report broken values as
 * nothing.
 */
#include "TaskStoreSupport.h"

#include "StrovaDatabaseOpener.h"
#include "StrovaEncryptedConfigurationFactory.h"

#include <QTimeZone>

namespace tollis::tasks::detail {

using calendarproviders::StrovaDatabaseOpener;
using calendarproviders::StrovaEncryptedConfigurationFactory;

ResultEntity makeStoreConfiguration(const StoreKind &kind)
{
    // The migration callback does nothing at any version, because both schema statements use IF
    // NOT EXISTS and are handed over as the schema itself.
    auto made = StrovaEncryptedConfigurationFactory::make(
        kind.keychainService, storeSchemaVersion,
        [](StrovaDatabase &, quint64) -> std::optional<StrovaError> { return std::nullopt; },
        {kind.createTable, kind.createIndex});
    // A success without a configuration in data is treated as a failure, so callers may
    // dereference dataAs once result is true.
    if (made.result && made.dataAs<StrovaConfiguration>())
        return made;
    // A failure without its own infrastructure message gets the fixed key-preparation text.
    return ResultEntity::infrastructureFailure(made.infrastructureMessage.value_or(QStringLiteral("Failed to prepare the encryption key")));
}

ResultEntity withStrova(const StrovaConfiguration &configuration, const std::function<ResultEntity(StrovaDatabase &)> &body)
{
    return StrovaDatabaseOpener::run(configuration, body);
}

QByteArray uuidValue(const QUuid &id)
{
    return id.toRfc4122();
}

StrovaValue instantValue(const std::optional<QDateTime> &instant)
{
    // An invalid QDateTime is stored as NULL, the same as no date, so it reads back as absent.
    if (!instant || !instant->isValid())
        return std::monostate{};
    // Only the instant is kept: readOptionalInstant returns it in UTC. For example, 10:00 at
    // +02:00 reads back as 08:00 UTC.
    return qint64(instant->toMSecsSinceEpoch());
}

StrovaValue optionalTextValue(const std::optional<QString> &text)
{
    if (!text)
        return std::monostate{};
    return *text;
}

std::optional<QUuid> readUuid(const StrovaStatement &row, int column)
{
    const QByteArrayView bytes = row.columnBlobView(column);
    // Any other length, including an empty or NULL column, is a broken value and not a null UUID.
    if (bytes.size() != 16)
        return std::nullopt;
    return QUuid::fromRfc4122(bytes);
}

std::optional<std::optional<QDateTime>> readOptionalInstant(const StrovaStatement &row, int column)
{
    // The outer optional says whether the column could be read, and the inner one whether a date
    // is present. NULL gives an engaged outer optional with an empty inner one.
    switch (row.columnType(column)) {
    case StrovaStatement::Null:
        return std::optional<QDateTime>{};
    case StrovaStatement::Integer:
        break;
    default:
        return std::nullopt;
    }
    // Milliseconds outside QDateTime's range give an invalid value, and the row then counts as
    // broken.
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(row.columnInt64(column), Qt::UTC);
    if (!instant.isValid())
        return std::nullopt;
    return std::optional<QDateTime>{instant};
}

ResultEntity saveRow(StrovaDatabase &db, const QString &updateSql, const QString &insertSql,
                     std::initializer_list<StrovaValue> values)
{
    // Both statements bind the same values, so they must number their parameters alike.
    const auto error = db.writeTransaction([&](StrovaDatabase &tx) { return tx.insertOrUpdate(updateSql, insertSql, values); });
    if (error)
        return ResultEntity::databaseFailure(error->description);
    return ResultEntity::success();
}

ResultEntity changeById(StrovaDatabase &db, const StoreKind &kind, const QString &sql, std::initializer_list<StrovaValue> values)
{
    // Set inside the transaction so that, after it ends, a missing row can be told apart from a
    // real error.
    bool missing = false;
    const auto error = db.writeTransaction([&](StrovaDatabase &tx) -> std::optional<StrovaError> {
        if (auto failed = tx.execute(sql, values))
            return failed;
        if (tx.changes() == 0) {
            // Nothing to write: end the transaction without a change.
            missing = true;
            // Returning an error is what ends the transaction without a change; the code 0 and
            // this error are not reported, because missing is checked first below.
            return StrovaError{0, kind.missingRecordText};
        }
        return std::nullopt;
    });
    // Checked before error, since a missing row also produced an error.
    if (missing)
        return ResultEntity::domainFailure(kind.missingRecordText);
    if (error)
        return ResultEntity::databaseFailure(error->description);
    return ResultEntity::success();
}

ResultEntity deleteByFilter(StrovaDatabase &db, const QString &sql, std::initializer_list<StrovaValue> values)
{
    // Changed rows are not counted here, so a filter that matches nothing is still a success.
    const auto error = db.writeTransaction([&](StrovaDatabase &tx) { return tx.execute(sql, values); });
    if (error)
        return ResultEntity::databaseFailure(error->description);
    return ResultEntity::success();
}

} // namespace tollis::tasks::detail
