#pragma once

#include "StrovaDatabase.h"
#include "StrovaStoreFiles_p.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <sqlcipher/sqlite3.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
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
    sqlite3_stmt *takeStatement(const QString &sql, int *rc);
    // Hands a statement back, reset and unbound, for the next prepare of `sql`.
    void giveBack(sqlite3_stmt *statement, const QString &sql);

    sqlite3 *db = nullptr;
    QString filePath;
    // What the connection was opened with, to tell whether a configuration
    // can use it: the key (sharing the configuration's bytes), the file's
    // identity and the schema version the file was brought to.
    QByteArray key;
    QByteArray encodedPath;
    bool readOnly = false;
    dev_t device = 0;
    ino_t inode = 0;
    // The store's generation when the connection was opened; nothing when
    // the lock file held none.
    std::optional<quint64> generation;
    quint64 schemaVersion = 0;
    // Set by any statement that met SQLITE_CORRUPT or SQLITE_NOTADB; the
    // operation that saw it repairs the store.
    bool damageMet = false;
    // Set when a write found the store's files moved aside by another
    // process; the operation runs again on the store now in their place.
    bool movedAway = false;

private:
    QHash<QString, sqlite3_stmt *> m_idle;
};

struct StrovaKeptStore;

// The right to use a store's connection, held by one thread from open()
// until its last handle and statement are gone; meanwhile the store's other
// users in this process wait for it. From its first write on, it also holds
// the store's lock file shared, so that no other process moves the store's
// files aside under the write.
struct StrovaLease
{
    StrovaLease(std::shared_ptr<StrovaKeptStore> store, std::shared_ptr<StrovaConnection> connection);
    ~StrovaLease();
    StrovaLease(const StrovaLease &) = delete;
    StrovaLease &operator=(const StrovaLease &) = delete;

    // Called before anything that may write: takes the lock file shared
    // (once per lease) and checks that the connection still reaches the
    // store; an error when another process moved the store's files aside.
    [[nodiscard]] std::optional<StrovaError> guardWrites();

    std::shared_ptr<StrovaKeptStore> store;
    std::shared_ptr<StrovaConnection> connection;
    std::thread::id owner;
    bool writing = false;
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
    // The store's lock file, closed with the store; fd -1 until it opens.
    StoreLockFile lock;
    // The damaged store file whose repair was refused, and the refusal:
    // met again, it fails with the same text instead of a new attempt.
    std::optional<std::pair<dev_t, ino_t>> refusedFile;
    QString refusal;
};

// Whether the store's files were moved aside since the connection was
// opened (by this process or another).
[[nodiscard]] bool movedAway(const StrovaKeptStore &store, const StrovaConnection &connection);

// Builds handles over a lease; only the opener makes leases.
struct StrovaAccess
{
    static StrovaDatabase wrap(std::shared_ptr<StrovaLease> lease) { return StrovaDatabase(std::move(lease)); }
    static const std::shared_ptr<StrovaLease> &leaseOf(const StrovaDatabase &database) { return database.m_lease; }
};

} // namespace tollis::calendarproviders::detail
