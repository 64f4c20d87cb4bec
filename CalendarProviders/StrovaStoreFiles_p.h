#pragma once

// The files of one store: "<name>.strova", SQLite's "-wal", "-shm" and
// "-journal" beside it, and "<name>.strova.lock", which serialises across
// processes what must not overlap: creating, repairing or setting the store
// aside (exclusive) against writing to it (shared). The lock file also
// holds the store's generation, an 8-byte counter at its start that grows
// whenever the store's files are moved aside, so that a process sees at
// little cost whether its connection still reaches the store. After the
// counter it names the copy that a refused repair made of the damaged store
// file, so that every process uses that one copy. Both are read and written
// with pread/pwrite, never mapped: another program may cut the file short
// at any time, and then what it held reads as lost.

#include <QString>

#include <optional>

#include <sys/types.h>

namespace tollis::calendarproviders::detail {

struct StoreLockFile
{
    int fd = -1;
    // Opened for writing: only then may the store be created, repaired or
    // set aside under it (the generation must be advanced).
    bool writable = false;
    // Why it could not be opened for writing (empty when it could).
    QString problem;
};

// Opens "<store>.lock" for reading and writing, made owner-only when
// missing. Where writing is refused (a file left by another user, a
// read-only restore, a directory in its place) it is opened read-only, which
// still takes shared locks; where even that fails, `fd` is -1.
[[nodiscard]] StoreLockFile openStoreLockFile(const QString &storePath);
void closeStoreLockFile(int fd);
// The lock file's name, for messages.
[[nodiscard]] QString storeLockFilePath(const QString &storePath);
// The generation counter; nothing when the file holds none (a new file, or
// one cut short since), which means: the files may have moved.
[[nodiscard]] std::optional<quint64> readStoreGeneration(int fd);
// Moves the counter on (the caller holds the lock exclusively); a lost
// counter starts again at a random value, so that no connection opened
// before the loss takes it for its own. False when it cannot be written.
bool advanceStoreGeneration(int fd);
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

// Copies the store file and its WAL (under the lock, so they belong
// together) to "<name>.strova.unreadable-<UTC time>" and "…-wal", leaving
// the store where it is, and names the copy in the lock file `lockFd`
// (held exclusively). A copy that the lock file names for this same store
// file (device and inode), and that is still there, is reused instead:
// damage met again by every later process gets one copy, whatever was
// saved to the store since. On success `copiedTo` is the copy's name; on
// failure nothing is left behind and the reason is returned.
[[nodiscard]] std::optional<QString> copyStoreAside(const QString &storePath, int lockFd, QString *copiedTo);

// Renames the store's WAL, shared-memory and journal files, then the store
// file, to "<name>.strova.unreadable-<UTC time>" (plus SQLite's suffixes,
// so the set still opens together). On a failure at any step the files
// already renamed are put back and the reason is returned; on success
// `movedTo` is the new store file name.
[[nodiscard]] std::optional<QString> moveStoreAside(const QString &storePath, QString *movedTo);
// Undoes moveStoreAside: the files at `movedTo` go back to the store's
// names. The reason when one of them could not.
[[nodiscard]] std::optional<QString> moveStoreBack(const QString &movedTo, const QString &storePath);

} // namespace tollis::calendarproviders::detail
