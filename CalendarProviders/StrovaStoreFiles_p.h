#pragma once

// The files of one store: "<name>.strova", SQLite's "-wal", "-shm" and
// "-journal" beside it, and "<name>.strova.lock", which serialises across
// processes what must not overlap: creating, repairing or setting the store
// aside (exclusive) against every operation on it (shared).

#include <QString>

#include <optional>

#include <sys/types.h>

namespace tollis::calendarproviders::detail {

// The lock file's descriptor, or -1 when it cannot be made (the store then
// works without the cross-process guard).
[[nodiscard]] int openStoreLockFile(const QString &storePath);
void closeStoreLockFile(int fd);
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
[[nodiscard]] FileIdentity identityOf(const QString &path);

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
