#pragma once

#include "StrovaDatabase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tollis::calendarproviders {

// Runs when a store written with a lower schema version is opened (not
// for a new file), inside the opening write transaction, after the table
// statements; `oldSchemaVersion` is the file's version. An error rolls the
// migration back and fails the open; the file is kept as it was.
using StrovaMigrationBlock =
    std::function<std::optional<StrovaError>(StrovaDatabase &database, quint64 oldSchemaVersion)>;

// How one encrypted store is opened: a plain value built by
// StrovaEncryptedConfigurationFactory and kept by its store.
struct StrovaConfiguration
{
    // "<application support>/<service>.strova"; empty when no folder is known.
    QString filePath;
    // The store's 64-byte key; the first 32 bytes are SQLCipher's raw key.
    QByteArray encryptionKey;
    quint64 schemaVersion = 0;
    StrovaMigrationBlock migrationBlock;
    // The statements that create the store's tables ("CREATE TABLE IF NOT
    // EXISTS …"). They run when the file is new or its schema version is
    // lower than schemaVersion, before the migration block; bump the
    // schema version when a table is added later.
    QStringList objectSchema;
    // How long an open waits for another thread's turn on the store, and a
    // statement for another process's lock.
    int busyTimeoutMs = 5000;
    bool readOnly = false;
};

} // namespace tollis::calendarproviders
