#include "StrovaSalvage_p.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <memory>

namespace tollis::calendarproviders::detail {

namespace {

// A statement finalised when it goes out of scope.
struct Statement
{
    Statement(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        rc = sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &handle, nullptr);
    }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    [[nodiscard]] bool ok() const { return rc == SQLITE_OK && handle; }
    int step() { return sqlite3_step(handle); }
    [[nodiscard]] QString text(int column) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(handle, column)));
    }

    sqlite3_stmt *handle = nullptr;
    int rc = SQLITE_OK;
};

// Names only ever come from the stores' own schemas; quoted all the same.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList names(sqlite3 *db, const QString &sql, int column = 0)
{
    QStringList out;
    Statement s(db, sql);
    while (s.ok() && s.step() == SQLITE_ROW)
        out << s.text(column);
    return out;
}

QStringList columnsOf(sqlite3 *db, const QString &table)
{
    return names(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), 1);
}

// How many records the table held, counted through any index that can
// still be read.
std::optional<qint64> recordsInIndexes(sqlite3 *db, const QString &table)
{
    Statement indexes(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1"));
    if (!indexes.ok())
        return std::nullopt;
    const QByteArray utf8 = table.toUtf8();
    sqlite3_bind_text(indexes.handle, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    QStringList candidates;
    while (indexes.step() == SQLITE_ROW)
        candidates << indexes.text(0);
    for (const QString &index : std::as_const(candidates)) {
        Statement count(db, QStringLiteral("SELECT count(*) FROM %1 INDEXED BY %2").arg(quoted(table), quoted(index)));
        if (count.ok() && count.step() == SQLITE_ROW)
            return sqlite3_column_int64(count.handle, 0);
    }
    return std::nullopt;
}

class TableCopy
{
public:
    TableCopy(sqlite3 *source, sqlite3 *target, const QString &table, const QStringList &columns)
        : m_select(source, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid")
                               .arg(quotedList(columns), quoted(table)))
        , m_probe(source, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(quoted(table)))
        , m_insert(target, QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (%3)")
                               .arg(quoted(table), quotedList(columns), placeholders(columns.size() + 1)))
        , m_width(static_cast<int>(columns.size()) + 1)
    {
    }

    [[nodiscard]] bool readable() const { return m_select.ok() && m_probe.ok(); }
    [[nodiscard]] bool writable() const { return m_insert.ok(); }

    // Copies every readable row; false when writing to the target failed.
    bool run()
    {
        qint64 from = std::numeric_limits<qint64>::min();
        for (;;) {
            sqlite3_bind_int64(m_select.handle, 1, from);
            int rc;
            bool last = false;
            while (!last && (rc = m_select.step()) == SQLITE_ROW) {
                for (int i = 0; i < m_width; ++i)
                    sqlite3_bind_value(m_insert.handle, i + 1, sqlite3_column_value(m_select.handle, i));
                const qint64 rowid = sqlite3_column_int64(m_select.handle, 0);
                last = rowid == std::numeric_limits<qint64>::max();
                from = rowid + (last ? 0 : 1);
                const int written = m_insert.step();
                sqlite3_reset(m_insert.handle);
                if (written != SQLITE_DONE)
                    return false;
                ++m_copied;
            }
            sqlite3_reset(m_select.handle);
            if (last || rc == SQLITE_DONE)
                return true;
            m_skipped = true;
            const std::optional<qint64> next = readableFrom(from);
            if (!next)
                return true;
            from = *next;
        }
    }

    [[nodiscard]] qint64 copied() const { return m_copied; }
    [[nodiscard]] bool skipped() const { return m_skipped; }

private:
    static QString quotedList(const QStringList &columns)
    {
        QStringList out;
        for (const QString &c : columns)
            out << quoted(c);
        return out.join(QStringLiteral(", "));
    }
    static QString placeholders(qsizetype count)
    {
        QStringList out;
        for (qsizetype i = 1; i <= count; ++i)
            out << QStringLiteral("?%1").arg(i);
        return out.join(QStringLiteral(", "));
    }

    // Whether rows from `rowid` on can be reached: the search for it lands
    // on a readable page.
    bool reachable(qint64 rowid)
    {
        sqlite3_bind_int64(m_probe.handle, 1, rowid);
        const int rc = m_probe.step();
        sqlite3_reset(m_probe.handle);
        return rc == SQLITE_ROW || rc == SQLITE_DONE;
    }

    // The smallest rowid from which reading works again, where reading from
    // `from` failed: the damaged page covers a run of rowids, found by
    // doubling the step and then halving the interval. Nothing when no
    // readable page follows.
    std::optional<qint64> readableFrom(qint64 from)
    {
        // Rowids are positive: below 1 the search lands where 1 does.
        qint64 low = std::max<qint64>(from, 0);
        const qint64 start = low;
        qint64 high = 0;
        for (qint64 step = 1;; step *= 2) {
            qint64 candidate = 0;
            if (__builtin_add_overflow(start, step, &candidate))
                return std::nullopt;
            if (reachable(candidate)) {
                high = candidate;
                break;
            }
            low = candidate;
            if (step > std::numeric_limits<qint64>::max() / 2)
                return std::nullopt;
        }
        while (high - low > 1) {
            const qint64 middle = low + (high - low) / 2;
            (reachable(middle) ? high : low) = middle;
        }
        return high;
    }

    Statement m_select;
    Statement m_probe;
    Statement m_insert;
    int m_width = 0;
    qint64 m_copied = 0;
    bool m_skipped = false;
};

} // namespace

SalvageReport salvageRecords(sqlite3 *source, sqlite3 *target)
{
    SalvageReport report;
    const QStringList tables = names(target, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    if (sqlite3_exec(target, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        report.failure = QString::fromUtf8(sqlite3_errmsg(target));
        return report;
    }
    for (const QString &table : tables) {
        const QStringList targetColumns = columnsOf(target, table);
        QStringList columns;
        for (const QString &column : columnsOf(source, table)) {
            if (targetColumns.contains(column))
                columns << column;
        }
        if (columns.isEmpty()) {
            // The damaged store's schema cannot be read: its records are lost
            // to this copy (they stay in the file kept aside).
            report.lost.reset();
            continue;
        }
        TableCopy copy(source, target, table, columns);
        if (copy.writable() && !copy.readable()) {
            report.lost.reset();
            continue;
        }
        if (!copy.writable() || !copy.run()) {
            report.failure = QString::fromUtf8(sqlite3_errmsg(target));
            sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
            report.copied = 0;
            return report;
        }
        report.copied += copy.copied();
        if (copy.skipped()) {
            const std::optional<qint64> held = recordsInIndexes(source, table);
            if (held && report.lost)
                report.lost = *report.lost + std::max<qint64>(0, *held - copy.copied());
            else
                report.lost.reset();
        }
    }
    if (sqlite3_exec(target, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        report.failure = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        report.copied = 0;
    }
    return report;
}

} // namespace tollis::calendarproviders::detail
