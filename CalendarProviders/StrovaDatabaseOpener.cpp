#include "StrovaDatabaseOpener.h"

#include "StrovaConnection_p.h"

#include "Paths/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <variant>

Q_LOGGING_CATEGORY(lcStrovaStore, "tollis.store")

namespace tollis::calendarproviders {

namespace {

constexpr qsizetype keyLength = 64;
constexpr qsizetype rawKeyLength = 32;

// Opening (and, for a new file, creating) one store happens under a lock
// per file, so two threads never race on a half-made file: SQLCipher salts
// a new file when it is first written, and a second connection keyed
// before that would read the finished file as "not a database".
std::mutex &openLock(const QString &path)
{
    static std::mutex registryLock;
    static QHash<QString, std::shared_ptr<std::mutex>> locks;
    std::lock_guard guard(registryLock);
    auto &lock = locks[QFileInfo(path).absoluteFilePath()];
    if (!lock)
        lock = std::make_shared<std::mutex>();
    return *lock;
}

struct OpenError
{
    StrovaError error;
    [[nodiscard]] bool unreadable() const
    {
        const int primary = error.code & 0xff;
        return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    }
};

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
    if (fileVersion > configuration.schemaVersion) {
        return newerSchema(fileVersion, configuration.schemaVersion);
    }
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

std::variant<StrovaDatabase, OpenError> openOnce(const StrovaConfiguration &configuration)
{
    const QString &path = configuration.filePath;
    const bool existed = QFileInfo::exists(path);
    const int flags = (configuration.readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE))
        | SQLITE_OPEN_NOMUTEX;
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    auto connection = std::make_shared<detail::StrovaConnection>(raw, path);
    if (rc != SQLITE_OK)
        return OpenError{sqliteError(raw, rc)};
    if (!existed) // personal data: readable by the owner only (journals follow the file's mode)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (const int keyed = applyKey(raw, configuration.encryptionKey); keyed != SQLITE_OK)
        return OpenError{sqliteError(raw, keyed)};
    sqlite3_busy_timeout(raw, configuration.busyTimeoutMs);

    StrovaDatabase db = detail::StrovaAccess::wrap(connection);
    // A wrong key or a damaged file shows only at the first read.
    StrovaError error;
    if (!singleInteger(db, QStringLiteral("SELECT count(*) FROM sqlite_master"), &error))
        return OpenError{error};
    if (auto schemaError = prepareSchema(db, configuration))
        return OpenError{*schemaError};
    return db;
}

// Moves the store file and its journals aside under one new name, keeping
// SQLite's naming so the set can still be opened together later.
std::optional<QString> moveAside(const QString &path, QString *movedTo)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    QString target = path + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);

    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.rename(target))
            return QStringLiteral("cannot move %1 aside: %2").arg(path, file.errorString());
    }
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString aux = path + QLatin1String(suffix);
        if (!QFileInfo::exists(aux))
            continue;
        QFile file(aux);
        if (!file.rename(target + QLatin1String(suffix)))
            return QStringLiteral("cannot move %1 aside: %2").arg(aux, file.errorString());
    }
    *movedTo = target;
    return std::nullopt;
}

} // namespace

ResultEntity StrovaDatabaseOpener::open(const StrovaConfiguration &configuration)
{
    const auto openFailed = [](const QString &why) {
        return ResultEntity::databaseFailure(QStringLiteral("Open failed (") + why + QLatin1Char(')'));
    };
    if (configuration.encryptionKey.size() != keyLength) {
        return openFailed(QStringLiteral("the encryption key is %1 bytes long instead of 64")
                              .arg(configuration.encryptionKey.size()));
    }
    if (configuration.filePath.isEmpty())
        return openFailed(QStringLiteral("the store has no file location"));
    const QString folder = QFileInfo(configuration.filePath).absolutePath();
    if (!platform::Paths::ensureDirectory(folder))
        return openFailed(QStringLiteral("cannot create the folder %1").arg(folder));

    std::lock_guard guard(openLock(configuration.filePath));
    auto first = openOnce(configuration);
    if (auto *db = std::get_if<StrovaDatabase>(&first))
        return ResultEntity::success(*db);

    const OpenError firstError = std::get<OpenError>(first);
    if (!firstError.unreadable() || configuration.readOnly)
        return openFailed(firstError.error.description);

    QString movedTo;
    if (auto moveError = moveAside(configuration.filePath, &movedTo)) {
        return ResultEntity::databaseFailure(QStringLiteral("Open failed (") + firstError.error.description
                                             + QStringLiteral(") and moving the unreadable store aside also failed: ")
                                             + *moveError);
    }
    qCWarning(lcStrovaStore).noquote() << "Store" << configuration.filePath << "could not be read ("
                                       << firstError.error.description << "); moved it aside to" << movedTo
                                       << "and started an empty store";

    auto second = openOnce(configuration);
    if (auto *db = std::get_if<StrovaDatabase>(&second))
        return ResultEntity::success(*db);
    return ResultEntity::databaseFailure(QStringLiteral("Open failed (") + firstError.error.description
                                         + QStringLiteral("); recreated the file but it still failed to open: ")
                                         + std::get<OpenError>(second).error.description);
}

} // namespace tollis::calendarproviders
