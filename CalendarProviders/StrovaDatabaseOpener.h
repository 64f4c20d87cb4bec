#pragma once

#include "ResultEntity.h"
#include "StrovaConfiguration.h"

namespace tollis::calendarproviders {

// Opens an encrypted store for one operation on the calling thread.
//
// Opening = open the file (created when missing, owner-only), set the raw
// key, set the busy time-out, read once to prove the key fits, then bring
// the schema up to the configuration's version (tables, migration block,
// PRAGMA user_version) in one write transaction.
//
// A file that SQLite calls "not a database" or corrupt (damaged, or
// encrypted with another key) is moved aside as
// "<name>.strova.unreadable-<UTC time>" together with its journal files,
// never deleted, and the store is opened once more, empty. Any other error
// (busy, I/O, permission, disk full, a newer schema) fails and touches no
// file. Opening one store from several threads at once is serialised, so
// a store being created by one thread is never taken for unreadable by
// another.
class StrovaDatabaseOpener
{
public:
    StrovaDatabaseOpener() = delete;

    // Success: `data` is a StrovaDatabase. Failure: `databaseMessage`
    // begins with "Open failed (".
    [[nodiscard]] static ResultEntity open(const StrovaConfiguration &configuration);
};

} // namespace tollis::calendarproviders
