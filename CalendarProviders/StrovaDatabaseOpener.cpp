#include "StrovaDatabaseOpener.h"

#include "StrovaConnection_p.h"
#include "StrovaPageReader_p.h"
#include "StrovaRepairNotices.h"
#include "StrovaSalvage_p.h"
#include "StrovaStoreFiles_p.h"

#include "Paths/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <variant>

Q_LOGGING_CATEGORY(lcStrovaStore, "tollis.store")

namespace tollis::calendarproviders {

using detail::StrovaAccess;
using detail::StrovaConnection;
using detail::StrovaKeptStore;
using detail::StrovaLease;

namespace {

constexpr qsizetype keyLength = 64;
constexpr qsizetype rawKeyLength = 32;

struct OpenError
{
    OpenError(StrovaError what, std::shared_ptr<const detail::StrovaPageReader> pages = {})
        : error(std::move(what))
        , damagedHeader(std::move(pages))
    {
    }

    StrovaError error;
    // The file's pages, when its first page verifies with the key but its
    // header names another page size than SQLCipher's: SQLite must not
    // read the file at all (SQLCipher over-reads such a page); its records
    // are salvaged from these.
    std::shared_ptr<const detail::StrovaPageReader> damagedHeader;
    [[nodiscard]] bool unreadable() const
    {
        const int primary = error.code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }
};

using Connection = std::shared_ptr<StrovaConnection>;

ResultEntity openFailed(const QString &why)
{
    return ResultEntity::databaseFailure(QStringLiteral("Open failed (") + why + QLatin1Char(')'));
}

StrovaError sqliteError(sqlite3 *db, int code)
{
    const char *text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, QString::fromUtf8(text ? text : "unknown error")};
}

// Sets SQLCipher's raw key: the first 32 bytes of the store key as hex.
// The statement text holds the key, so it is wiped after use.
int applyKey(sqlite3 *db, const QByteArray &key)
{
    QByteArray sql = QByteArrayLiteral("PRAGMA key = \"x'") + key.left(rawKeyLength).toHex() + QByteArrayLiteral("'\";");
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    std::memset(sql.data(), 0, static_cast<size_t>(sql.size()));
    return rc;
}

std::optional<qint64> singleInteger(StrovaDatabase &db, const QString &sql, StrovaError *error)
{
    StrovaStatement statement = db.prepare(sql);
    if (statement.step() != StrovaStatement::Row) {
        *error = statement.error();
        return std::nullopt;
    }
    return statement.columnInt64(0);
}

// SQLCipher's page size for the connection; reads nothing from the file.
std::optional<int> cipherPageSize(const Connection &connection)
{
    StrovaDatabase db = StrovaAccess::wrap(std::make_shared<StrovaLease>(nullptr, connection));
    StrovaError error;
    const std::optional<qint64> size = singleInteger(db, QStringLiteral("PRAGMA cipher_page_size"), &error);
    if (!size)
        return std::nullopt;
    return int(*size);
}

// The store file's pages as SQLCipher reads them with the connection's
// settings; nothing when its first page does not verify with the key
// (SQLite then finds that itself, without trusting the page).
std::unique_ptr<detail::StrovaPageReader> pagesOf(const Connection &connection, const QString &path, const QByteArray &key)
{
    const std::optional<int> pageSize = cipherPageSize(connection);
    return pageSize ? detail::StrovaPageReader::open(path, key, *pageSize) : nullptr;
}

// A file from a newer version of the application is left for it.
StrovaError newerSchema(quint64 fileVersion, quint64 wanted)
{
    return {SQLITE_ERROR, QStringLiteral("the store was written with schema version %1, newer than %2")
                              .arg(fileVersion)
                              .arg(wanted)};
}

// Brings a keyed, readable store to the configuration's schema version.
std::optional<StrovaError> prepareSchema(StrovaDatabase &db, const StrovaConfiguration &configuration)
{
    StrovaError error;
    const std::optional<qint64> version = singleInteger(db, QStringLiteral("PRAGMA user_version"), &error);
    if (!version)
        return error;
    const std::optional<qint64> pages = singleInteger(db, QStringLiteral("PRAGMA page_count"), &error);
    if (!pages)
        return error;
    const auto fileVersion = static_cast<quint64>(*version);
    if (fileVersion > configuration.schemaVersion)
        return newerSchema(fileVersion, configuration.schemaVersion);
    // A new file is written at once, so that its salt is fixed before any
    // other connection reads it.
    if (fileVersion == configuration.schemaVersion && *pages > 0)
        return std::nullopt;
    if (configuration.readOnly)
        return StrovaError{SQLITE_READONLY, QStringLiteral("the store needs a schema update but is opened read-only")};
    if (configuration.schemaVersion > static_cast<quint64>(std::numeric_limits<qint32>::max()))
        return StrovaError{SQLITE_RANGE, QStringLiteral("schema version %1 is out of range").arg(configuration.schemaVersion)};

    return db.writeTransaction([&](StrovaDatabase &tx) -> std::optional<StrovaError> {
        // Read again under the write lock: another connection may have
        // brought the file up to date meanwhile.
        StrovaError readError;
        const std::optional<qint64> current = singleInteger(tx, QStringLiteral("PRAGMA user_version"), &readError);
        if (!current)
            return readError;
        const auto currentVersion = static_cast<quint64>(*current);
        if (currentVersion > configuration.schemaVersion)
            return newerSchema(currentVersion, configuration.schemaVersion);
        for (const QString &statement : configuration.objectSchema) {
            if (auto e = tx.exec(statement))
                return e;
        }
        if (currentVersion > 0 && currentVersion < configuration.schemaVersion && configuration.migrationBlock) {
            if (auto e = configuration.migrationBlock(tx, currentVersion))
                return e;
        }
        return tx.exec(QStringLiteral("PRAGMA user_version = %1").arg(configuration.schemaVersion));
    });
}

// Opens a store file and applies its key; reads nothing yet.
std::variant<Connection, OpenError> openKeyed(const QString &path, const QByteArray &key, bool readOnly, bool create,
                                              int busyTimeoutMs)
{
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    auto connection = std::make_shared<StrovaConnection>(raw, path);
    if (rc != SQLITE_OK)
        return OpenError{sqliteError(raw, rc)};
    // The last connection to close never deletes the WAL and shared-memory
    // files by name: a connection to a store that was moved aside would
    // otherwise delete the companions of the new store made in its place,
    // and a connection that could not read a store would delete the WAL
    // holding its latest saves.
    int persist = 1;
    sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    if (const int keyed = applyKey(raw, key); keyed != SQLITE_OK)
        return OpenError{sqliteError(raw, keyed)};
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return connection;
}

// Every commit is on disk when it returns; the WAL is cut back after
// checkpoints and emptied when the last connection closes.
const QString durabilitySettings = QStringLiteral("PRAGMA synchronous = FULL; PRAGMA journal_size_limit = 1048576;");

struct OpenMode
{
    // Make the file when it is missing.
    bool create = true;
    // Switch to write-ahead logging (a store being filled by a repair stays
    // in rollback mode, so that it is one file when it is done).
    bool wal = true;
};

std::variant<Connection, OpenError> openConnection(const StrovaConfiguration &configuration, OpenMode how = {})
{
    const QString &path = configuration.filePath;
    const bool existed = QFileInfo::exists(path);
    auto keyed = openKeyed(path, configuration.encryptionKey, configuration.readOnly, how.create, configuration.busyTimeoutMs);
    if (auto *error = std::get_if<OpenError>(&keyed))
        return *error;
    Connection connection = std::get<Connection>(keyed);
    if (!existed) // personal data: readable by the owner only (companions follow the file's mode)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (existed) {
        // Page 1 is read by every statement before anything else, and
        // SQLCipher over-reads one whose header names another page size
        // than its own: it is checked here, before SQLite reads the file.
        std::shared_ptr<const detail::StrovaPageReader> pages = pagesOf(connection, path, configuration.encryptionKey);
        if (pages && !pages->pageSizeFits()) {
            return OpenError{{SQLITE_CORRUPT, QStringLiteral("the store's first page names a page size of %1 bytes instead of %2")
                                                  .arg(pages->headerPageSize())
                                                  .arg(pages->pageSize())},
                             std::move(pages)};
        }
    }
    StrovaDatabase db = StrovaAccess::wrap(std::make_shared<StrovaLease>(nullptr, connection));
    // A wrong key or a damaged first page shows only at the first read.
    StrovaError error;
    if (!singleInteger(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &error))
        return OpenError{error};
    if (auto e = db.exec(durabilitySettings))
        return OpenError{*e};
    // A new store is written in rollback mode first, so that its first page
    // (and salt) is in the store file itself, never only in a WAL.
    if (auto schemaError = prepareSchema(db, configuration))
        return OpenError{*schemaError};
    if (!configuration.readOnly && how.wal) {
        // The switch needs the file to itself; while another connection
        // (say, an older version of the application) holds it in rollback
        // mode, the store goes on in that mode, as durable, and switches on
        // a later open.
        StrovaStatement mode = db.prepare(QStringLiteral("PRAGMA journal_mode = WAL"));
        const bool switched = mode.step() == StrovaStatement::Row
            && mode.columnText(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        if (!switched) {
            qCInfo(lcStrovaStore).noquote() << "Store" << path << "stays in rollback-journal mode for now:"
                                            << (mode.failed() ? mode.error().description : mode.columnText(0));
        }
    }
    connection->encodedPath = QFile::encodeName(path);
    const detail::FileIdentity identity = detail::identityOf(connection->encodedPath);
    connection->key = configuration.encryptionKey;
    connection->readOnly = configuration.readOnly;
    connection->device = identity.device;
    connection->inode = identity.inode;
    connection->schemaVersion = configuration.schemaVersion;
    return connection;
}

// Moves the store's files aside; the caller holds the store's lock file
// exclusively. Every connection to them, here and in other processes, is
// out of date from now on, which the generation tells them first.
std::optional<QString> moveAside(StrovaKeptStore &store, QString *movedTo)
{
    if (!detail::advanceStoreGeneration(store.lock.fd))
        return QStringLiteral("cannot write to the lock file %1").arg(detail::storeLockFilePath(store.filePath));
    return detail::moveStoreAside(store.filePath, movedTo);
}

// Where the records of a damaged store are gathered before it is moved:
// the new store is put in its place only once it holds every record.
QString repairingPath(const QString &storePath)
{
    return storePath + QStringLiteral(".repairing");
}

// Removes a new store that a repair made and did not put in place (or that
// an interrupted repair left): it holds nothing that is not in the store.
void removeRepairing(const QString &path)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

QString refusalText(const detail::SalvageReport &report, const QString &copy, const std::optional<QString> &copyError)
{
    QString text;
    if (report.failure) {
        text = QStringLiteral("The store is damaged and was left as it is: its records could not be copied (%1)")
                   .arg(*report.failure);
    } else if (report.held) {
        text = QStringLiteral("The store is damaged and was left as it is: a repair would keep only %1 of its %2 records")
                   .arg(report.copied)
                   .arg(*report.held);
    } else {
        text = QStringLiteral("The store is damaged and was left as it is: it cannot be confirmed that a repair would "
                              "keep every record (%1 records could be read, but how many it held cannot be told)")
                   .arg(report.copied);
    }
    if (copyError)
        return text + QStringLiteral("; a copy of it could not be made (%1)").arg(*copyError);
    return text + QStringLiteral("; a copy of the damaged store is kept as %1").arg(copy);
}

StrovaRepairNotice noticeOf(StrovaRepairNotice::Outcome outcome, const QString &storePath,
                            const detail::SalvageReport &report, const QString &damagedCopy)
{
    StrovaRepairNotice notice;
    notice.outcome = outcome;
    notice.storePath = storePath;
    notice.kept = report.copied;
    // A copy that failed says nothing of what a repair would lose.
    notice.held = report.failure ? std::nullopt : report.held;
    notice.damagedCopyPath = damagedCopy;
    return notice;
}

struct Repair
{
    bool done = false;
    // The note for the caller (empty when another process had repaired the
    // store already), or why it was not repaired.
    QString text;
};

// The records that can still be read from the damaged store go into a new
// store beside it; only when that holds every record the damaged store
// held does it take the damaged store's place (the damaged files go aside).
// Otherwise the damaged store stays in place, one copy of it aside, and the
// repair is refused loudly: once, for this file, in this process. `source`
// is a read-only connection to the damaged store that holds SQLite's shared
// lock, so that no other connection closing meanwhile merges the WAL into
// the file (null where SQLite must not read the file), and `pages` the
// file's pages. The caller holds the store's lock exclusively and no other
// connection of this process to the file.
Repair salvage(StrovaKeptStore &store, const StrovaConfiguration &configuration, Connection source,
               const detail::StrovaPageReader *pages, const std::optional<QString> &sourceError)
{
    const QString &path = configuration.filePath;
    const detail::FileIdentity damaged = detail::identityOf(QFile::encodeName(path));
    const QString repairing = repairingPath(path);
    removeRepairing(repairing);
    StrovaConfiguration repairingConfiguration = configuration;
    repairingConfiguration.filePath = repairing;
    auto made = openConnection(repairingConfiguration, {.create = true, .wal = false});
    if (auto *error = std::get_if<OpenError>(&made)) {
        removeRepairing(repairing);
        return {false, QStringLiteral("The store is damaged and a new store for its records could not be made: ")
                           + error->error.description};
    }
    detail::SalvageReport report;
    {
        Connection fresh = std::get<Connection>(made);
        made = Connection();
        if (source || pages) {
            const qint64 sourceBytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
            report = detail::salvageRecords(source ? source->db : nullptr, pages, fresh->db, sourceBytes);
        } else {
            report.failure = sourceError.value_or(QStringLiteral("the damaged store cannot be read"));
        }
        source.reset();
        // Both close here; the new store, in rollback mode, is one file.
    }

    if (!report.complete()) {
        removeRepairing(repairing);
        QString copy;
        const std::optional<QString> copyError = detail::copyStoreAside(path, store.lock.fd, &copy);
        const QString text = refusalText(report, copy, copyError);
        qCWarning(lcStrovaStore).noquote() << "Store" << path << ":" << text;
        store.refusedFile = std::pair(damaged.device, damaged.inode);
        store.refusal = text;
        StrovaRepairNotices::post(noticeOf(StrovaRepairNotice::Outcome::Refused, path, report, copyError ? QString() : copy));
        return {false, text};
    }

    QString movedTo;
    if (auto moveError = moveAside(store, &movedTo)) {
        removeRepairing(repairing);
        return {false, QStringLiteral("The store is damaged and could not be moved aside: ") + *moveError};
    }
    if (::rename(QFile::encodeName(repairing).constData(), QFile::encodeName(path).constData()) != 0) {
        QString text = QStringLiteral("The store is damaged and its repaired copy could not be put in its place: ")
            + QString::fromLocal8Bit(std::strerror(errno));
        if (auto backError = detail::moveStoreBack(movedTo, path))
            text += QStringLiteral("; and moving the damaged store back failed: ") + *backError;
        else
            removeRepairing(repairing);
        return {false, text};
    }
    const QString note = QStringLiteral("The store was damaged and has been repaired: all %1 records were kept; the "
                                        "damaged file is kept as %2")
                             .arg(report.copied)
                             .arg(movedTo);
    qCWarning(lcStrovaStore).noquote() << "Store" << path << ":" << note;
    StrovaRepairNotices::post(noticeOf(StrovaRepairNotice::Outcome::Repaired, path, report, movedTo));
    return {true, note};
}

// The repair refused earlier for the store file now in place, if any.
std::optional<QString> refusedBefore(const StrovaKeptStore &store)
{
    const detail::FileIdentity file = detail::identityOf(QFile::encodeName(store.filePath));
    if (file.exists && store.refusedFile == std::pair(file.device, file.inode))
        return store.refusal;
    return std::nullopt;
}

// Opens the store; an unreadable file is moved aside and a new store made.
std::variant<Connection, ResultEntity> openWithRecovery(StrovaKeptStore &store, const StrovaConfiguration &configuration)
{
    auto first = openConnection(configuration);
    if (auto *connection = std::get_if<Connection>(&first))
        return *connection;

    const OpenError firstError = std::get<OpenError>(first);
    if (!firstError.unreadable() || configuration.readOnly)
        return openFailed(firstError.error.description);
    if (firstError.damagedHeader) {
        // Its records are still in its pages: the store is repaired from
        // them, without SQLite reading the file.
        if (const std::optional<QString> refusal = refusedBefore(store))
            return openFailed(*refusal);
        const Repair repaired = salvage(store, configuration, Connection(), firstError.damagedHeader.get(), std::nullopt);
        if (!repaired.done)
            return openFailed(repaired.text);
        auto again = openConnection(configuration);
        if (auto *connection = std::get_if<Connection>(&again))
            return *connection;
        return openFailed(std::get<OpenError>(again).error.description);
    }

    QString movedTo;
    if (auto moveError = moveAside(store, &movedTo)) {
        return ResultEntity::databaseFailure(QStringLiteral("Open failed (") + firstError.error.description
                                             + QStringLiteral(") and moving the unreadable store aside also failed: ")
                                             + *moveError);
    }
    qCWarning(lcStrovaStore).noquote() << "Store" << configuration.filePath << "could not be read ("
                                       << firstError.error.description << "); moved it aside to" << movedTo
                                       << "and started an empty store";

    auto second = openConnection(configuration);
    if (auto *connection = std::get_if<Connection>(&second))
        return *connection;
    return ResultEntity::databaseFailure(QStringLiteral("Open failed (") + firstError.error.description
                                         + QStringLiteral("); recreated the file but it still failed to open: ")
                                         + std::get<OpenError>(second).error.description);
}

// ---- the kept stores of this process -----------------------------------

std::mutex &registryLock()
{
    static std::mutex lock;
    return lock;
}

// Kept for the life of the process (and never destroyed, so that no
// connection is closed under a worker thread at exit).
QHash<QString, std::shared_ptr<StrovaKeptStore>> &registry()
{
    static auto *stores = new QHash<QString, std::shared_ptr<StrovaKeptStore>>();
    return *stores;
}

// One kept store per file, whatever path names it; a path seen before is
// found without resolving it again.
std::shared_ptr<StrovaKeptStore> keptStore(const QString &filePath)
{
    std::lock_guard guard(registryLock());
    QHash<QString, std::shared_ptr<StrovaKeptStore>> &stores = registry();
    if (const auto known = stores.constFind(filePath); known != stores.constEnd())
        return known.value();
    const QString path = QFileInfo(filePath).absoluteFilePath();
    std::shared_ptr<StrovaKeptStore> &store = stores[path];
    if (!store)
        store = std::make_shared<StrovaKeptStore>(path);
    stores.insert(filePath, store);
    return store;
}

struct Acquired
{
    std::shared_ptr<StrovaLease> lease;
    // The calling thread already held the lease (an open inside an open).
    bool nested = false;
};

// The calling thread's lease on the store: waits for another thread's to
// end (up to `timeoutMs`; forever when nothing).
std::optional<Acquired> acquire(const std::shared_ptr<StrovaKeptStore> &store, std::optional<int> timeoutMs)
{
    std::unique_lock guard(store->mutex);
    if (auto current = store->lease.lock()) {
        if (current->owner == std::this_thread::get_id())
            return Acquired{current, true};
        // Another thread may have let its lease go meanwhile, leaving the
        // last reference here; the lease's end takes the store's mutex, so
        // it must not end while this thread holds it.
        guard.unlock();
        current.reset();
        guard.lock();
    }
    const auto free = [&] { return !store->leased; };
    if (timeoutMs)
        store->released.wait_for(guard, std::chrono::milliseconds(std::max(0, *timeoutMs)), free);
    else
        store->released.wait(guard, free);
    if (store->leased)
        return std::nullopt;
    store->leased = true;
    auto lease = std::make_shared<StrovaLease>(store, store->connection);
    store->lease = lease;
    guard.unlock();

    // Tried again by every lease until it opens: a lock file that comes
    // back is used from then on.
    if (store->lock.fd < 0 && platform::Paths::ensureDirectory(QFileInfo(store->filePath).absolutePath()))
        store->lock = detail::openStoreLockFile(store->filePath);
    return Acquired{lease, false};
}

// Holds the store's lock file exclusively for a scope, then as the lease
// held it before: shared while it writes, else not at all. Only a lock file
// opened for writing is taken: what needs it also moves the generation on.
class ExclusiveSection
{
public:
    ExclusiveSection(StrovaKeptStore &store, const StrovaLease &lease)
        : m_fd(store.lock.fd)
        , m_shared(lease.writing)
        , m_held(store.lock.writable && detail::lockStoreFile(m_fd, true))
    {
    }
    ~ExclusiveSection()
    {
        if (m_shared)
            detail::lockStoreFile(m_fd, false);
        else if (m_held)
            detail::unlockStoreFile(m_fd);
    }
    ExclusiveSection(const ExclusiveSection &) = delete;
    ExclusiveSection &operator=(const ExclusiveSection &) = delete;

    // Whether this process may now create, repair or set the store aside.
    [[nodiscard]] bool held() const { return m_held; }

private:
    int m_fd;
    bool m_shared;
    bool m_held;
};

// Why the store's lock cannot be had, naming its file.
QString lockRefusal(const StrovaKeptStore &store)
{
    return QStringLiteral("the lock file %1 cannot be opened for writing (%2)")
        .arg(detail::storeLockFilePath(store.filePath),
             store.lock.problem.isEmpty() ? QStringLiteral("it cannot be locked") : store.lock.problem);
}

void dropConnection(StrovaKeptStore &store, StrovaLease &lease)
{
    store.connection.reset();
    lease.connection.reset();
}

bool fits(const StrovaConnection &connection, const StrovaConfiguration &configuration)
{
    return connection.key == configuration.encryptionKey && connection.readOnly == configuration.readOnly;
}

// The connection the store now has, for leases from here on.
void keep(StrovaKeptStore &store, StrovaLease &lease, Connection connection)
{
    connection->generation = detail::readStoreGeneration(store.lock.fd);
    store.connection = std::move(connection);
    lease.connection = store.connection;
}

// Gives the lease a connection that fits the configuration: the kept one,
// or a new one when there is none, its file was moved away or it was
// opened with another key.
std::optional<ResultEntity> ensureConnection(StrovaKeptStore &store, StrovaLease &lease,
                                             const StrovaConfiguration &configuration)
{
    if (store.connection && (detail::movedAway(store, *store.connection) || !fits(*store.connection, configuration)))
        dropConnection(store, lease);
    if (store.connection) {
        if (store.connection->schemaVersion > configuration.schemaVersion)
            return openFailed(newerSchema(store.connection->schemaVersion, configuration.schemaVersion).description);
        if (store.connection->schemaVersion == configuration.schemaVersion)
            return std::nullopt;
    }

    const QString folder = QFileInfo(configuration.filePath).absolutePath();
    if (!platform::Paths::ensureDirectory(folder))
        return openFailed(QStringLiteral("cannot create the folder %1").arg(folder));
    const ExclusiveSection exclusive(store, lease);
    if (store.connection) {
        // A configuration with a newer schema than the connection was opened with.
        StrovaDatabase db = StrovaAccess::wrap(std::make_shared<StrovaLease>(nullptr, store.connection));
        if (auto error = prepareSchema(db, configuration))
            return openFailed(error->description);
        store.connection->schemaVersion = configuration.schemaVersion;
        return std::nullopt;
    }
    if (!exclusive.held()) {
        // Without the lock nothing is created or moved, or two processes
        // could each make their own store and lose each other's saves; a
        // store that is there is used as it is.
        if (!detail::storeHoldsData(configuration.filePath))
            return openFailed(QStringLiteral("the store cannot be created: ") + lockRefusal(store));
        auto existing = openConnection(configuration, {.create = false});
        if (auto *error = std::get_if<OpenError>(&existing)) {
            if (error->unreadable() && !configuration.readOnly) {
                return openFailed(error->error.description
                                  + (error->damagedHeader ? QStringLiteral("; the damaged store cannot be repaired: ")
                                                          : QStringLiteral("; the unreadable store cannot be set aside: "))
                                  + lockRefusal(store));
            }
            return openFailed(error->error.description);
        }
        keep(store, lease, std::get<Connection>(existing));
        return std::nullopt;
    }
    // A lock file that is new, or was cut short, has lost the counter.
    if (!detail::readStoreGeneration(store.lock.fd))
        detail::advanceStoreGeneration(store.lock.fd);
    auto opened = openWithRecovery(store, configuration);
    if (auto *failure = std::get_if<ResultEntity>(&opened))
        return *failure;
    keep(store, lease, std::get<Connection>(opened));
    return std::nullopt;
}

// Damage met by an operation: the store is salvaged (see salvage()) and,
// when that put a new store in its place, opened again.
Repair repair(StrovaKeptStore &store, StrovaLease &lease, const StrovaConfiguration &configuration)
{
    const QString &path = configuration.filePath;
    if (const std::optional<QString> refusal = refusedBefore(store)) {
        dropConnection(store, lease);
        return {false, *refusal};
    }
    const ExclusiveSection exclusive(store, lease);
    if (!exclusive.held()) {
        dropConnection(store, lease);
        return {false, QStringLiteral("The store is damaged and cannot be repaired: ") + lockRefusal(store)};
    }
    if (detail::movedAway(store, *lease.connection)) {
        dropConnection(store, lease);
        auto opened = openWithRecovery(store, configuration);
        if (auto *failure = std::get_if<ResultEntity>(&opened))
            return {false, failure->failureText()};
        keep(store, lease, std::get<Connection>(opened));
        return {true, QString()};
    }

    // The damaged store, read-only, so that closing it never merges its WAL
    // into its file: both stay as they were found. It holds SQLite's shared
    // lock before this process's own connection closes, so that one is not
    // the last and does not merge the WAL either; taking the lock reads
    // page 1 alone, which is checked first (see openConnection).
    auto source = openKeyed(path, configuration.encryptionKey, true, false, configuration.busyTimeoutMs);
    Connection holding;
    std::unique_ptr<detail::StrovaPageReader> pages;
    std::optional<QString> sourceError;
    if (auto *connection = std::get_if<Connection>(&source)) {
        pages = pagesOf(*connection, path, configuration.encryptionKey);
        if (!pages || pages->pageSizeFits()) {
            sqlite3_exec((*connection)->db, "PRAGMA user_version", nullptr, nullptr, nullptr);
            holding = *connection;
        }
    } else {
        sourceError = std::get<OpenError>(source).error.description;
    }
    source = Connection();
    dropConnection(store, lease);

    const Repair repaired = salvage(store, configuration, std::move(holding), pages.get(), sourceError);
    if (!repaired.done)
        return repaired;
    auto opened = openWithRecovery(store, configuration);
    if (auto *failure = std::get_if<ResultEntity>(&opened))
        return {false, failure->failureText()};
    keep(store, lease, std::get<Connection>(opened));
    return repaired;
}

// open() without its result wrapper: the lease, or the failure.
std::variant<std::shared_ptr<StrovaLease>, ResultEntity> openLease(const StrovaConfiguration &configuration)
{
    if (configuration.encryptionKey.size() != keyLength) {
        return openFailed(QStringLiteral("the encryption key is %1 bytes long instead of 64")
                              .arg(configuration.encryptionKey.size()));
    }
    if (configuration.filePath.isEmpty())
        return openFailed(QStringLiteral("the store has no file location"));

    const std::shared_ptr<StrovaKeptStore> store = keptStore(configuration.filePath);
    std::optional<Acquired> acquired = acquire(store, configuration.busyTimeoutMs);
    if (!acquired)
        return openFailed(QStringLiteral("database is locked"));
    StrovaLease &lease = *acquired->lease;
    if (acquired->nested) {
        // The calling thread is inside an operation on this store already;
        // its connection cannot change under that operation.
        if (!lease.connection || !fits(*lease.connection, configuration)
            || lease.connection->schemaVersion != configuration.schemaVersion)
            return openFailed(QStringLiteral("the store is already open on this thread with another configuration"));
        return acquired->lease;
    }
    if (auto failure = ensureConnection(*store, lease, configuration))
        return *failure;
    sqlite3_busy_timeout(lease.connection->db, configuration.busyTimeoutMs);
    return acquired->lease;
}

} // namespace

ResultEntity StrovaDatabaseOpener::open(const StrovaConfiguration &configuration)
{
    auto lease = openLease(configuration);
    if (auto *failure = std::get_if<ResultEntity>(&lease))
        return *failure;
    return ResultEntity::success(StrovaAccess::wrap(std::get<std::shared_ptr<StrovaLease>>(std::move(lease))));
}

ResultEntity StrovaDatabaseOpener::run(const StrovaConfiguration &configuration,
                                       const std::function<ResultEntity(StrovaDatabase &)> &operation)
{
    auto opened = openLease(configuration);
    if (auto *failure = std::get_if<ResultEntity>(&opened))
        return ResultEntity::infrastructureFailure(failure->databaseMessage.value_or(QStringLiteral("Failed to open the database")));
    StrovaDatabase db = StrovaAccess::wrap(std::get<std::shared_ptr<StrovaLease>>(std::move(opened)));
    ResultEntity result = operation(db);

    const std::shared_ptr<StrovaLease> &lease = StrovaAccess::leaseOf(db);
    if (!lease->connection || !lease->store || !(lease->connection->damageMet || lease->connection->movedAway))
        return result;
    if (lease.use_count() != 1) {
        // An outer operation of this thread still works on the connection;
        // what happened is left to be met again after it.
        return result;
    }
    if (lease->connection->movedAway) {
        // Another process set the store aside or repaired it while this
        // operation ran; it runs again on the store now in place.
        dropConnection(*lease->store, *lease);
        if (ensureConnection(*lease->store, *lease, configuration))
            return result;
        return operation(db);
    }
    const Repair repaired = repair(*lease->store, *lease, configuration);
    if (!repaired.done) {
        // Loudly: carrying on as if nothing happened would hide the damage.
        qCWarning(lcStrovaStore).noquote() << "Store" << configuration.filePath << "is damaged and was not repaired:"
                                           << repaired.text;
        return ResultEntity::databaseFailure(repaired.text);
    }
    ResultEntity again = operation(db);
    again.message = repaired.text;
    return again;
}

ResultEntity StrovaDatabaseOpener::setAside(const QString &filePath)
{
    if (filePath.isEmpty())
        return ResultEntity::databaseFailure(QStringLiteral("Setting the store aside failed (the store has no file location)"));
    const std::shared_ptr<StrovaKeptStore> store = keptStore(filePath);
    std::optional<Acquired> acquired = acquire(store, StrovaConfiguration{}.busyTimeoutMs);
    if (!acquired || acquired->nested)
        return ResultEntity::databaseFailure(QStringLiteral("Setting the store aside failed (the store is in use)"));
    const ExclusiveSection exclusive(*store, *acquired->lease);
    dropConnection(*store, *acquired->lease);
    if (!QFileInfo::exists(store->filePath) && !detail::storeHoldsData(store->filePath))
        return ResultEntity::success();
    if (!exclusive.held())
        return ResultEntity::databaseFailure(QStringLiteral("Setting the store aside failed (") + lockRefusal(*store) + QLatin1Char(')'));
    QString movedTo;
    if (auto error = moveAside(*store, &movedTo))
        return ResultEntity::databaseFailure(QStringLiteral("Setting the store aside failed (") + *error + QLatin1Char(')'));
    qCWarning(lcStrovaStore).noquote() << "Store" << store->filePath << "set aside as" << movedTo;
    return ResultEntity::success(movedTo);
}

void StrovaDatabaseOpener::closeKeptConnections()
{
    QList<std::shared_ptr<StrovaKeptStore>> stores;
    {
        std::lock_guard guard(registryLock());
        stores = registry().values();
    }
    for (const auto &store : std::as_const(stores)) {
        std::optional<Acquired> acquired = acquire(store, std::nullopt);
        if (acquired && !acquired->nested)
            dropConnection(*store, *acquired->lease);
    }
}

} // namespace tollis::calendarproviders
