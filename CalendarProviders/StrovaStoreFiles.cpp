#include "StrovaStoreFiles_p.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

} // namespace

int openStoreLockFile(const QString &storePath)
{
    const QByteArray path = QFile::encodeName(storePath + QStringLiteral(".lock"));
    return ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

void closeStoreLockFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

quint64 *mapStoreGeneration(int fd)
{
    if (fd < 0)
        return nullptr;
    struct stat info{};
    if (::fstat(fd, &info) != 0)
        return nullptr;
    // Grown, never shrunk: a new lock file is zeros, generation 0.
    if (info.st_size < off_t(sizeof(quint64)) && ::ftruncate(fd, sizeof(quint64)) != 0)
        return nullptr;
    void *mapped = ::mmap(nullptr, sizeof(quint64), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return mapped == MAP_FAILED ? nullptr : static_cast<quint64 *>(mapped);
}

void unmapStoreGeneration(quint64 *generation)
{
    if (generation)
        ::munmap(generation, sizeof(quint64));
}

// Lock-free atomics work on memory shared between processes.
static_assert(std::atomic_ref<quint64>::is_always_lock_free);

quint64 storeGeneration(quint64 *generation)
{
    return generation ? std::atomic_ref<quint64>(*generation).load(std::memory_order_acquire) : 0;
}

void advanceStoreGeneration(quint64 *generation)
{
    if (generation)
        std::atomic_ref<quint64>(*generation).fetch_add(1, std::memory_order_acq_rel);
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

std::optional<QString> moveStoreAside(const QString &storePath, QString *movedTo)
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

    // Companions first: a store file moved without its journal would let
    // the journal replay into the next store made under the old name.
    struct Move
    {
        QString from;
        QString to;
    };
    QList<Move> moves;
    for (const char *suffix : companionSuffixes)
        moves.append({storePath + QLatin1String(suffix), target + QLatin1String(suffix)});
    moves.append({storePath, target});

    QList<Move> done;
    QString error;
    for (const Move &move : std::as_const(moves)) {
        if (nameIsFree(move.from))
            continue;
        if (!renameFile(move.from, move.to, &error)) {
            // Everything back where it was, newest first.
            for (auto undo = done.crbegin(); undo != done.crend(); ++undo) {
                QString undoError;
                if (!renameFile(undo->to, undo->from, &undoError))
                    error += QStringLiteral("; and putting it back failed: ") + undoError;
            }
            return error;
        }
        done.append(move);
    }
    *movedTo = target;
    return std::nullopt;
}

} // namespace tollis::calendarproviders::detail
