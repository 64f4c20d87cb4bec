#pragma once

#include <QString>

#include <sqlcipher/sqlite3.h>

#include <optional>

namespace tollis::calendarproviders::detail {

struct SalvageReport
{
    qint64 copied = 0;
    // Records that could not be read; nothing when their number is unknown.
    std::optional<qint64> lost = 0;
    // Why nothing could be copied at all (the copy itself failed).
    std::optional<QString> failure;
};

// Copies every record that can still be read from the damaged store
// `source` into the new store `target`, table by table (the tables and
// columns both have), keeping each row's rowid so records keep their order.
// A damaged page costs the records on it: reading goes on past it.
[[nodiscard]] SalvageReport salvageRecords(sqlite3 *source, sqlite3 *target);

} // namespace tollis::calendarproviders::detail
