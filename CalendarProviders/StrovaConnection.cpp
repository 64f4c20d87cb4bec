#include "StrovaConnection_p.h"

#include "StrovaStoreFiles_p.h"

namespace tollis::calendarproviders::detail {

namespace {
// Enough for every statement of the largest store, with room to spare.
constexpr qsizetype maxIdleStatements = 48;
} // namespace

StrovaConnection::~StrovaConnection()
{
    for (sqlite3_stmt *statement : std::as_const(m_idle))
        sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

sqlite3_stmt *StrovaConnection::takeStatement(const QString &sql, int *rc)
{
    *rc = SQLITE_OK;
    if (const auto idle = m_idle.constFind(sql); idle != m_idle.constEnd()) {
        sqlite3_stmt *statement = idle.value();
        m_idle.erase(idle);
        return statement;
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    *rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &statement, nullptr);
    if (*rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void StrovaConnection::giveBack(sqlite3_stmt *statement, const QString &sql)
{
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // A second statement of the same text (one was in use when this one
    // was prepared) or a full cache: this one is finalised.
    if (sql.isEmpty() || m_idle.contains(sql) || m_idle.size() >= maxIdleStatements) {
        sqlite3_finalize(statement);
        return;
    }
    m_idle.insert(sql, statement);
}

StrovaLease::StrovaLease(std::shared_ptr<StrovaKeptStore> keptStore, std::shared_ptr<StrovaConnection> keptConnection)
    : store(std::move(keptStore))
    , connection(std::move(keptConnection))
    , owner(std::this_thread::get_id())
{
}

std::optional<StrovaError> StrovaLease::guardWrites()
{
    if (!store || writing)
        return std::nullopt;
    writing = true;
    lockStoreFile(store->lock.fd, false);
    if (connection && movedAway(*store, *connection)) {
        connection->movedAway = true;
        return StrovaError{SQLITE_ABORT, QStringLiteral("the store was moved aside by another process meanwhile")};
    }
    return std::nullopt;
}

StrovaLease::~StrovaLease()
{
    if (!store)
        return; // the opener's own lease over a connection nobody else sees
    if (writing)
        unlockStoreFile(store->lock.fd);
    {
        std::lock_guard guard(store->mutex);
        store->leased = false;
    }
    store->released.notify_one();
}

StrovaKeptStore::~StrovaKeptStore()
{
    closeStoreLockFile(lock.fd);
}

bool movedAway(const StrovaKeptStore &store, const StrovaConnection &connection)
{
    // A counter lost since the connection was opened (the lock file cut
    // short) means the files may have moved. Without a counter at all, the
    // file's identity tells.
    const std::optional<quint64> now = readStoreGeneration(store.lock.fd);
    if (now || connection.generation)
        return now != connection.generation;
    const FileIdentity current = identityOf(connection.encodedPath);
    return !current.exists || current.device != connection.device || current.inode != connection.inode;
}

} // namespace tollis::calendarproviders::detail
