#pragma once

#include <QString>

#include <sqlcipher/sqlite3.h>

#include <optional>

namespace tollis::calendarproviders::detail {

class StrovaPageReader;

struct SalvageReport
{
    // Records written to the new store.
    qint64 copied = 0;
    // Records the damaged store held: by one of its indexes that can still
    // be read whole, or by a walk of the table that met no damage. Nothing
    // when neither tells.
    std::optional<qint64> held;
    // Why the copy itself failed (the new store then holds nothing).
    std::optional<QString> failure;

    // Every record the damaged store held is in the new store.
    [[nodiscard]] bool complete() const { return !failure && held && copied >= *held; }
};

// Copies every record that can still be read from the damaged store into
// the new store `target`, keeping each record's rowid (so records keep
// their order), for each table both stores have; the copy is committed
// only when it is complete.
//
// With `pages` (the damaged file read page by page) reading the trees as
// SQLite does, everything comes from the pages and no SQL runs on the
// damaged file (`source` may be null): the schema, and the records of every
// intact table leaf page, as SQLite's recovery does, so that one damaged
// interior page does not hide the records below it. A leaf that no intact
// tree reaches is given to the table whose columns fit all of its records,
// and a free page is never read for records. Each cell and overflow page
// is taken once and a page read a few times at most, never once per cell
// pointer; cells that share bytes and overflow pages claimed twice are
// damage. Otherwise each table is read through SQL on `source`,
// skipping past the damaged pages, always onwards, with no more reads
// than the store has pages and SQLite's work bounded by `sourceBytes`, the
// size of the damaged file and its WAL. Either way the columns of each
// table come from its schema text (parsed apart from the damaged file),
// and a full index of the table that reads whole from `pages` says which
// records it held: a record the index does not know is a stale copy and
// is dropped, and a record it knows that could not be read makes the copy
// incomplete.
[[nodiscard]] SalvageReport salvageRecords(sqlite3 *source, const StrovaPageReader *pages, sqlite3 *target,
                                           qint64 sourceBytes);

} // namespace tollis::calendarproviders::detail
