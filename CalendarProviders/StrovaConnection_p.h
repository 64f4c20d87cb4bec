#pragma once

#include "StrovaDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlcipher/sqlite3.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace tollis::calendarproviders::detail {

// One SQLite connection to a store file, kept open by its StrovaKeptStore
// for the life of the process and used by one lease at a time. Closed when
// the kept store lets it go and the last lease over it has ended.
struct StrovaConnection
{
    StrovaConnection(sqlite3 *connection, QString path)
        : db(connection)
        , filePath(std::move(path))
    {
    }
    ~StrovaConnection();
    StrovaConnection(const StrovaConnection &) = delete;
    StrovaConnection &operator=(const StrovaConnection &) = delete;

    // A prepared statement for `sql`, from the cache when one is idle there.
    sqlite3_stmt *takeStatement(const QByteArray &sql, int *rc);
    // Hands a statement back, reset and unbound, for the next prepare of its text.
    void giveBack(sqlite3_stmt *statement);

    sqlite3 *db = nullptr;
    QString filePath;
    // What the connection was opened with, to tell whether a configuration
    // can use it: a digest of the key (never the key), the file's identity
    // and the schema version the file was brought to.
    QByteArray keyDigest;
    bool readOnly = false;
    dev_t device = 0;
    ino_t inode = 0;
    quint64 schemaVersion = 0;
    // Set by any statement that met SQLITE_CORRUPT or SQLITE_NOTADB; the
    // operation that saw it repairs the store.
    bool damageMet = false;

private:
    QHash<QByteArray, sqlite3_stmt *> m_idle;
};

struct StrovaKeptStore;

// The right to use a store's connection, held by one thread from open()
// until its last handle and statement are gone. Meanwhile the store's
// other users wait, in this process on the kept store's lock and in other
// processes on the store's lock file (shared here, exclusive there only
// while a store is created, repaired or set aside).
struct StrovaLease
{
    StrovaLease(std::shared_ptr<StrovaKeptStore> store, std::shared_ptr<StrovaConnection> connection);
    ~StrovaLease();
    StrovaLease(const StrovaLease &) = delete;
    StrovaLease &operator=(const StrovaLease &) = delete;

    std::shared_ptr<StrovaKeptStore> store;
    std::shared_ptr<StrovaConnection> connection;
    std::thread::id owner;
};

// Everything this process keeps for one store file.
struct StrovaKeptStore
{
    explicit StrovaKeptStore(QString path)
        : filePath(std::move(path))
    {
    }
    ~StrovaKeptStore();

    const QString filePath;
    std::mutex mutex;
    std::condition_variable released;
    // Guarded by `mutex`:
    std::weak_ptr<StrovaLease> lease;
    bool leased = false;
    // Only touched by the lease holder:
    std::shared_ptr<StrovaConnection> connection;
    int lockFd = -1;
};

// Builds handles over a lease; only the opener makes leases.
struct StrovaAccess
{
    static StrovaDatabase wrap(std::shared_ptr<StrovaLease> lease) { return StrovaDatabase(std::move(lease)); }
    static const std::shared_ptr<StrovaLease> &leaseOf(const StrovaDatabase &database) { return database.m_lease; }
};

} // namespace tollis::calendarproviders::detail
