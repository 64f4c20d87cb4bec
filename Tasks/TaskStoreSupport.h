#pragma once

// What the five task stores share: making a store's configuration, opening
// the store for one operation, the operation patterns and the column
// conventions. Not part of the library's interface.
//
// Columns: UUIDs are 16-byte blobs (RFC 4122 order), instants are whole
// milliseconds since the epoch in an integer column, so a daily task is
// found again by the exact instant it was saved with.

#include "TaskResult.h"

#include "StrovaConfiguration.h"
#include "StrovaDatabase.h"

#include <QDateTime>
#include <QList>
#include <QUuid>

#include <functional>
#include <optional>

namespace tollis::tasks::detail {

using calendarproviders::StrovaConfiguration;
using calendarproviders::StrovaDatabase;
using calendarproviders::StrovaError;
using calendarproviders::StrovaStatement;
using calendarproviders::StrovaValue;

// The keychain, file and table of one store kind.
struct StoreKind
{
    QString keychainService;
    QString table;
    QString primaryKey;
    QString missingRecordText;
    QString createTable;
    // The index on what the store's lists filter by.
    QString createIndex;
};

// Version 1: the table. Version 2: the index on the filtered identifiers;
// "CREATE … IF NOT EXISTS" brings a version 1 file up in place.
constexpr quint64 storeSchemaVersion = 2;

// StrovaEncryptedConfigurationFactory with the store's schema and a
// migration that needs nothing beyond it: `data` the configuration, or its
// infrastructure failure.
[[nodiscard]] ResultEntity makeStoreConfiguration(const StoreKind &kind);

// Runs `body` as one operation on the store's kept connection
// (StrovaDatabaseOpener::run). An unopenable store gives the opener's text
// (or "Failed to open the database") in infrastructureMessage.
[[nodiscard]] ResultEntity withStrova(const StrovaConfiguration &configuration,
                                      const std::function<ResultEntity(StrovaDatabase &)> &body);

[[nodiscard]] QByteArray uuidValue(const QUuid &id);
[[nodiscard]] StrovaValue instantValue(const std::optional<QDateTime> &instant);
[[nodiscard]] StrovaValue optionalTextValue(const std::optional<QString> &text);

// Readers for one column; nothing when the stored value is broken.
[[nodiscard]] std::optional<QUuid> readUuid(const StrovaStatement &row, int column);
// Absent (NULL) reads as an absent instant; any non-integer is broken.
[[nodiscard]] std::optional<std::optional<QDateTime>> readOptionalInstant(const StrovaStatement &row, int column);

// The patterns every store follows. `readRow` turns a selected row into an
// entity, or nothing for a record that cannot be read.
template<typename Entity>
using RowReader = std::function<std::optional<Entity>(const StrovaStatement &)>;

// Insert-or-update by primary key in one write transaction.
[[nodiscard]] ResultEntity saveRow(StrovaDatabase &db, const QString &updateSql, const QString &insertSql,
                                   std::initializer_list<StrovaValue> values);

// One write transaction running `sql` (an UPDATE or DELETE by primary key,
// ?1 = the key); no row: the missing-record text in domainMessage.
[[nodiscard]] ResultEntity changeById(StrovaDatabase &db, const StoreKind &kind, const QString &sql,
                                      std::initializer_list<StrovaValue> values);

// One write transaction running a DELETE by filter; no row is a success.
[[nodiscard]] ResultEntity deleteByFilter(StrovaDatabase &db, const QString &sql, std::initializer_list<StrovaValue> values);

template<typename Entity>
[[nodiscard]] ResultEntity getById(StrovaDatabase &db, const StoreKind &kind, const QString &selectSql, const QUuid &id,
                                   const RowReader<Entity> &readRow)
{
    StrovaStatement select = db.prepare(selectSql);
    select.bindBlob(1, uuidValue(id));
    const auto step = select.step();
    if (step == StrovaStatement::Error)
        return ResultEntity::databaseFailure(select.error().description);
    if (step == StrovaStatement::Done)
        return ResultEntity::domainFailure(kind.missingRecordText);
    const std::optional<Entity> entity = readRow(select);
    if (!entity)
        return ResultEntity::databaseFailure(QStringLiteral("The stored record cannot be read"));
    return ResultEntity::success(*entity);
}

// All rows the statement selects, in insertion order; unreadable records
// are skipped so that one broken row never hides the others.
template<typename Entity>
[[nodiscard]] ResultEntity listByFilter(StrovaDatabase &db, const QString &selectSql, std::initializer_list<StrovaValue> values,
                                        const RowReader<Entity> &readRow)
{
    StrovaStatement select = db.prepare(selectSql);
    select.bindAll(values);
    QList<Entity> entities;
    StrovaStatement::Step step;
    while ((step = select.step()) == StrovaStatement::Row) {
        if (auto entity = readRow(select))
            entities.append(std::move(*entity));
    }
    if (step == StrovaStatement::Error)
        return ResultEntity::databaseFailure(select.error().description);
    return ResultEntity::success(entities);
}

} // namespace tollis::tasks::detail
