#include "StrovaStoreFiles_p.h"

#include "Paths/AtomicFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tollis::calendarproviders::detail {

namespace {

// SQLite's companions of a store file, in the order they are moved.
constexpr const char *companionSuffixes[] = {"-wal", "-shm", "-journal"};

bool renameFile(const QString &from, const QString &to, QString *error)
{
    // rename(2) itself: QFile::rename falls back to copying, which could
    // leave half a copy behind on a failure.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// Nothing stands at the name (or it cannot even be looked up, which the
// rename then reports).
bool nameIsFree(const QString &path)
{
    struct stat info{};
    return ::lstat(QFile::encodeName(path).constData(), &info) != 0;
}

// All of `size` bytes at `at`, or false; a signal does not end the call.
bool readExactly(int fd, void *into, size_t size, off_t at)
{
    ssize_t got = 0;
    do {
        got = ::pread(fd, into, size, at);
    } while (got < 0 && errno == EINTR);
    return got == ssize_t(size);
}

bool writeExactly(int fd, const void *from, size_t size, off_t at)
{
    ssize_t written = 0;
    do {
        written = ::pwrite(fd, from, size, at);
    } while (written < 0 && errno == EINTR);
    return written == ssize_t(size);
}

} // namespace

QString storeLockFilePath(const QString &storePath)
{
    return storePath + QStringLiteral(".lock");
}

StoreLockFile openStoreLockFile(const QString &storePath)
{
    const QByteArray path = QFile::encodeName(storeLockFilePath(storePath));
    StoreLockFile lock;
    lock.fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock.fd >= 0) {
        lock.writable = true;
        return lock;
    }
    lock.problem = QString::fromLocal8Bit(std::strerror(errno));
    lock.fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    return lock;
}

void closeStoreLockFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

std::optional<quint64> readStoreGeneration(int fd)
{
    if (fd < 0)
        return std::nullopt;
    quint64 value = 0;
    if (!readExactly(fd, &value, sizeof value, 0))
        return std::nullopt;
    return value;
}

bool advanceStoreGeneration(int fd)
{
    if (fd < 0)
        return false;
    const std::optional<quint64> current = readStoreGeneration(fd);
    const quint64 next = current ? *current + 1 : QRandomGenerator::system()->generate64();
    return writeExactly(fd, &next, sizeof next, 0);
}

bool lockStoreFile(int fd, bool exclusive)
{
    if (fd < 0)
        return false;
    while (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

void unlockStoreFile(int fd)
{
    if (fd >= 0)
        ::flock(fd, LOCK_UN);
}

FileIdentity identityOf(const QByteArray &encodedPath)
{
    struct stat info{};
    if (::stat(encodedPath.constData(), &info) != 0)
        return {};
    return {true, info.st_dev, info.st_ino};
}

bool storeHoldsData(const QString &storePath)
{
    const QFileInfo file(storePath);
    if (file.exists() && (!file.isFile() || file.size() > 0))
        return true;
    const QFileInfo wal(storePath + QStringLiteral("-wal"));
    return wal.exists() && wal.size() > 0;
}

namespace {

// A free "<store>.unreadable-<UTC time>[-n]" name, free for SQLite's
// companions too.
QString asideName(const QString &storePath)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const auto allFree = [](const QString &target) {
        if (!nameIsFree(target))
            return false;
        for (const char *suffix : companionSuffixes) {
            if (!nameIsFree(target + QLatin1String(suffix)))
                return false;
        }
        return true;
    };
    QString target = storePath + QStringLiteral(".unreadable-") + stamp;
    for (int n = 2; !allFree(target); ++n)
        target = storePath + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    return target;
}

struct Move
{
    QString from;
    QString to;
};

// Renames each pair in order; on a failure puts back what was renamed,
// newest first, and gives the reason.
std::optional<QString> renameAll(const QList<Move> &moves)
{
    QList<Move> done;
    QString error;
    for (const Move &move : moves) {
        if (nameIsFree(move.from))
            continue;
        if (!renameFile(move.from, move.to, &error)) {
            for (auto undo = done.crbegin(); undo != done.crend(); ++undo) {
                QString undoError;
                if (!renameFile(undo->to, undo->from, &undoError))
                    error += QStringLiteral("; and putting it back failed: ") + undoError;
            }
            return error;
        }
        done.append(move);
    }
    return std::nullopt;
}

// The file's bytes, or nothing when it cannot be read; an absent file
// reads as empty.
std::optional<QByteArray> bytesOf(const QString &path)
{
    if (nameIsFree(path))
        return QByteArray();
    return platform::AtomicFile::read(path);
}

// Writes `bytes` to a new owner-only file at `path`, synced. Unlike
// AtomicFile::write it never replaces a file: a name taken meanwhile fails
// rather than being overwritten.
std::optional<QString> writeNewFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        at += written;
    }
    const bool complete = at == bytes.size() && ::fsync(fd) == 0;
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    if (complete)
        return std::nullopt;
    ::unlink(name.constData());
    return QStringLiteral("cannot write %1: %2").arg(path, why);
}

// The aside copy's record in the lock file, after the 8-byte counter: the
// device and inode of the store file copied (8 bytes each), the length of
// the copy's file name (4 bytes), all in this machine's byte order, then
// the name. The copy lies beside the store: only its file name is kept.
constexpr off_t asideRecordAt = 8;
constexpr quint32 maxAsideName = 4096;

// The copy the lock file names for the store file `identity`, when it is
// one of the store's aside names and still there.
std::optional<QString> recordedCopy(int fd, const QString &storePath, const FileIdentity &identity)
{
    unsigned char header[20];
    if (fd < 0 || !identity.exists || !readExactly(fd, header, sizeof header, asideRecordAt))
        return std::nullopt;
    quint64 device = 0;
    quint64 inode = 0;
    quint32 length = 0;
    std::memcpy(&device, header, sizeof device);
    std::memcpy(&inode, header + 8, sizeof inode);
    std::memcpy(&length, header + 16, sizeof length);
    if (device != quint64(identity.device) || inode != quint64(identity.inode) || length == 0 || length > maxAsideName)
        return std::nullopt;
    QByteArray name(qsizetype(length), '\0');
    if (!readExactly(fd, name.data(), length, asideRecordAt + 20))
        return std::nullopt;
    const QFileInfo store(storePath);
    const QString fileName = QFile::decodeName(name);
    if (fileName.contains(QLatin1Char('/')) || !fileName.startsWith(store.fileName() + QStringLiteral(".unreadable-")))
        return std::nullopt;
    const QString copy = store.absolutePath() + QLatin1Char('/') + fileName;
    const QFileInfo copyInfo(copy);
    if (!copyInfo.isFile() || copyInfo.isSymLink())
        return std::nullopt;
    return copy;
}

void recordCopy(int fd, const FileIdentity &identity, const QString &copy)
{
    const QByteArray name = QFile::encodeName(QFileInfo(copy).fileName());
    const quint64 device = identity.device;
    const quint64 inode = identity.inode;
    const auto length = quint32(name.size());
    QByteArray record;
    record.append(reinterpret_cast<const char *>(&device), sizeof device);
    record.append(reinterpret_cast<const char *>(&inode), sizeof inode);
    record.append(reinterpret_cast<const char *>(&length), sizeof length);
    record.append(name);
    // A record that did not make it is only a copy more, later.
    writeExactly(fd, record.constData(), size_t(record.size()), asideRecordAt);
}

} // namespace

std::optional<QString> copyStoreAside(const QString &storePath, int lockFd, QString *copiedTo)
{
    const FileIdentity identity = identityOf(QFile::encodeName(storePath));
    if (const std::optional<QString> earlier = recordedCopy(lockFd, storePath, identity)) {
        *copiedTo = *earlier;
        return std::nullopt;
    }

    const QString walSuffix = QStringLiteral("-wal");
    const std::optional<QByteArray> store = bytesOf(storePath);
    const std::optional<QByteArray> wal = bytesOf(storePath + walSuffix);
    if (!store || !wal)
        return QStringLiteral("cannot read %1 to copy it").arg(storePath);

    const QString target = asideName(storePath);
    if (!wal->isEmpty()) {
        if (auto error = writeNewFile(target + walSuffix, *wal))
            return error;
    }
    if (auto error = writeNewFile(target, *store)) {
        ::unlink(QFile::encodeName(target + walSuffix).constData());
        return error;
    }
    if (lockFd >= 0 && identity.exists)
        recordCopy(lockFd, identity, target);
    *copiedTo = target;
    return std::nullopt;
}

std::optional<QString> moveStoreAside(const QString &storePath, QString *movedTo)
{
    const QString target = asideName(storePath);
    // Companions first: a store file moved without its journal would let
    // the journal replay into the next store made under the old name.
    QList<Move> moves;
    for (const char *suffix : companionSuffixes)
        moves.append({storePath + QLatin1String(suffix), target + QLatin1String(suffix)});
    moves.append({storePath, target});
    if (auto error = renameAll(moves))
        return error;
    *movedTo = target;
    return std::nullopt;
}

std::optional<QString> moveStoreBack(const QString &movedTo, const QString &storePath)
{
    // The store file first, then its companions: the reverse of the move.
    QList<Move> moves{{movedTo, storePath}};
    for (const char *suffix : companionSuffixes)
        moves.append({movedTo + QLatin1String(suffix), storePath + QLatin1String(suffix)});
    // rename(2) would replace whatever stands at a store name now.
    for (const Move &move : std::as_const(moves)) {
        if (!nameIsFree(move.from) && !nameIsFree(move.to))
            return QStringLiteral("cannot move %1 back: %2 exists").arg(move.from, move.to);
    }
    return renameAll(moves);
}

} // namespace tollis::calendarproviders::detail
