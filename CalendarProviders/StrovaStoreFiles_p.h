#pragma once

// The files of one store: "<name>.strova", SQLite's "-wal", "-shm" and
// "-journal" beside it, and "<name>.strova.lock", which serialises across
// processes what must not overlap: creating, repairing or setting the store
// aside (exclusive) against writing to it (shared). The lock file also
// holds the store's generation, mapped into every process that uses the
// store: it grows whenever the store's files are moved aside, so that a
// process sees at no cost whether its connection still reaches the store.

#include <QString>

#include <optional>

#include <sys/types.h>

namespace tollis::calendarproviders::detail {

// The lock file's descriptor, or -1 when it cannot be made (the store then
// works without the cross-process guard).
[[nodiscard]] int openStoreLockFile(const QString &storePath);
void closeStoreLockFile(int fd);
// The generation counter in the lock file, mapped; nothing when it cannot
// be mapped (a connection is then checked against the file's identity).
[[nodiscard]] quint64 *mapStoreGeneration(int fd);
void unmapStoreGeneration(quint64 *generation);
[[nodiscard]] quint64 storeGeneration(quint64 *generation);
void advanceStoreGeneration(quint64 *generation);
// Waits for the lock; false when it cannot be had. Taking one kind while
// holding the other converts it.
bool lockStoreFile(int fd, bool exclusive);
void unlockStoreFile(int fd);

struct FileIdentity
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};
[[nodiscard]] FileIdentity identityOf(const QByteArray &encodedPath);

// Whether anything was ever written to the store: its file or its WAL is
// not empty, or something other than a file stands at its name.
[[nodiscard]] bool storeHoldsData(const QString &storePath);

// Renames the store's WAL, shared-memory and journal files, then the store
// file, to "<name>.strova.unreadable-<UTC time>" (plus SQLite's suffixes,
// so the set still opens together). On a failure at any step the files
// already renamed are put back and the reason is returned; on success
// `movedTo` is the new store file name.
[[nodiscard]] std::optional<QString> moveStoreAside(const QString &storePath, QString *movedTo);

} // namespace tollis::calendarproviders::detail
