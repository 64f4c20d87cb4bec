#pragma once

#include "ResultEntity.h"
#include "StrovaConfiguration.h"

#include <functional>

namespace tollis::calendarproviders {

// The one way to a store file. Each store file gets one SQLite connection
// per process, opened at its first use and kept; operations from any thread
// take turns on it.
//
// Opening the connection = open the file (created when missing, owner-only),
// set the raw key, read once to prove the key fits, bring the schema up to
// the configuration's version (tables, migration block, PRAGMA user_version)
// in one write transaction, then switch the file to write-ahead logging with
// every commit synced (a save that reported success survives a power cut).
// Creating, repairing or setting a store aside happens under the store's
// lock file, so processes never race on a half-made or half-moved store; a
// process that finds the store made meanwhile opens it. Where the lock file
// cannot be opened for writing, none of the three happens (the failure
// names the lock file); an existing store is still read and written. A
// connection whose file another process moved aside is dropped and the
// store opened anew.
//
// A file that SQLite calls "not a database" or corrupt when opened (damaged,
// or encrypted with another key) is moved aside as
// "<name>.strova.unreadable-<UTC time>" (its WAL, shared-memory and journal
// files first, then the store file; a failed rename puts back what was
// moved), never deleted, and the store is opened once more, empty. Damage
// met later by an operation run through run() is repaired when nothing is
// lost by it: every record that can still be read (from every intact page,
// see salvageRecords) is copied into a new store under the same key; when
// that holds every record the damaged store's indexes know, the damaged
// files are moved aside the same way, the new store takes their place and
// the operation runs again. Otherwise the damaged store stays in place, a
// copy of it aside (one per damaged file, whichever process met it), and
// the operation fails saying so. Either outcome is posted to
// StrovaRepairNotices once per process. A first page that verifies with
// the key but names another page size (which SQLCipher over-reads) is
// found before SQLite reads the file, and that store is repaired the same
// way at its open, from its pages alone. Any other error (busy, I/O,
// permission, disk full, a newer schema) fails and touches no file.
class StrovaDatabaseOpener
{
public:
    StrovaDatabaseOpener() = delete;

    // Success: `data` is a StrovaDatabase, the calling thread's lease on
    // the store's connection until the handle is dropped. Another thread's
    // lease is waited for up to the configuration's busy time-out. Failure:
    // `databaseMessage` begins with "Open failed (".
    [[nodiscard]] static ResultEntity open(const StrovaConfiguration &configuration);

    // One store operation: opens the store, runs `operation` on the handle
    // and lets it go. A store that cannot be opened gives the opener's text
    // (or "Failed to open the database") in `infrastructureMessage`. When
    // the operation met damage, the store is repaired and the operation runs
    // once more on it; `message` of the result then says how many records
    // were kept and where the damaged file is. A repair that would lose
    // records, or that cannot be confirmed to keep them all, is refused: the
    // result fails with `databaseMessage` saying how many could be read and
    // where the copy of the damaged store is.
    [[nodiscard]] static ResultEntity run(const StrovaConfiguration &configuration,
                                          const std::function<ResultEntity(StrovaDatabase &)> &operation);

    // Moves the store's files aside as an unreadable store's are, so that
    // the next operation starts a new store: for a store whose key is lost,
    // when the user chooses to start over. This process's connection is
    // closed first. `data`: the set-aside store file's name (QString), or
    // nothing when there was no store. Failure (also without the lock
    // file): `databaseMessage`; every file is then where it was.
    [[nodiscard]] static ResultEntity setAside(const QString &filePath);

    // Closes this process's kept connections, waiting for operations in
    // flight; the next operation opens its store afresh, as a new process
    // would.
    static void closeKeptConnections();
};

} // namespace tollis::calendarproviders
