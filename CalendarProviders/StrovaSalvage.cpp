#include "StrovaSalvage_p.h"

#include "StrovaPageReader_p.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace tollis::calendarproviders::detail {

namespace {

// ---- SQL on either store ------------------------------------------------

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

QString quotedList(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << quoted(n);
    return out.join(QStringLiteral(", "));
}

QString placeholders(qsizetype count)
{
    QStringList out;
    for (qsizetype i = 1; i <= count; ++i)
        out << QStringLiteral("?%1").arg(i);
    return out.join(QStringLiteral(", "));
}

// Writes a record under its own rowid into `columns` of `table`; a rowid
// the table already has is left as it is.
QString insertSql(const QString &table, const QStringList &columns)
{
    return QStringLiteral("INSERT OR IGNORE INTO %1 (rowid%2) VALUES (%3)")
        .arg(quoted(table), columns.isEmpty() ? QString() : QStringLiteral(", ") + quotedList(columns),
             placeholders(columns.size() + 1));
}

enum class Affinity { Integer, Text, Blob, Real, Numeric };

// SQLite's rules for a declared column type.
Affinity affinityOf(const QString &declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return Affinity::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return Affinity::Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        return Affinity::Real;
    return Affinity::Numeric;
}

struct Column
{
    QString name;
    Affinity affinity = Affinity::Blob;
    bool notNull = false;
    // INTEGER PRIMARY KEY: the rowid itself, stored as NULL in the record.
    bool rowidAlias = false;
    // The one storage class its values have (the schema table's columns);
    // 0 for a column of a declared type, which takes several.
    int storageClass = 0;
};

// A table of the damaged store, as its schema describes it.
struct Table
{
    QString name;
    quint32 root = 0;
    QList<Column> columns;
    // Its records go into the new store (a table both stores have).
    bool copied = false;
    // The target's columns in the source's order, with each one's position
    // in the source's records.
    QStringList targetColumns;
    QList<int> sourcePositions;
    // The rowids a readable index of the table holds.
    std::optional<QSet<qint64>> indexed;
    // Every page of the table was reached and read.
    bool complete = true;
};

QList<Column> columnsOf(sqlite3 *db, const QString &table)
{
    QList<Column> columns;
    Statement info(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    int keys = 0;
    int keyColumn = -1;
    while (info.ok() && info.step() == SQLITE_ROW) {
        Column column;
        column.name = info.text(1);
        const QString type = info.text(2);
        column.affinity = affinityOf(type);
        column.notNull = sqlite3_column_int(info.handle, 3) != 0;
        if (sqlite3_column_int(info.handle, 5) > 0) {
            ++keys;
            if (type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                keyColumn = int(columns.size());
        }
        columns << column;
    }
    if (keys == 1 && keyColumn >= 0)
        columns[keyColumn].rowidAlias = true;
    return columns;
}

// The rowids of the first index of the table that reads to its end; only
// a full index counts (a partial one leaves records out).
std::optional<QSet<qint64>> indexedRowids(sqlite3 *db, const QString &table)
{
    QStringList indexes;
    {
        Statement list(db, QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)));
        while (list.ok() && list.step() == SQLITE_ROW) {
            const bool partial = sqlite3_column_count(list.handle) > 4 && sqlite3_column_int(list.handle, 4) != 0;
            if (!partial)
                indexes << list.text(1);
        }
    }
    for (const QString &index : std::as_const(indexes)) {
        // Answered from the index alone: the rowid is part of every entry.
        Statement scan(db, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(quoted(table), quoted(index)));
        if (!scan.ok())
            continue;
        QSet<qint64> rowids;
        int rc;
        while ((rc = scan.step()) == SQLITE_ROW)
            rowids.insert(sqlite3_column_int64(scan.handle, 0));
        if (rc == SQLITE_DONE)
            return rowids;
    }
    return std::nullopt;
}

// ---- records from pages ---------------------------------------------------

// One value of a record; text and blobs point into the record's payload.
struct Value
{
    int type = SQLITE_NULL;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView bytes;
};

struct Cell
{
    qint64 rowid = 0;
    QByteArray payload;
};

// SQLite's variable-length integer at `at`, not reading past `end`; the
// number of bytes it took, or 0 when it runs past the end.
int varint(QByteArrayView bytes, qsizetype at, qsizetype end, quint64 *value)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return 0;
        const auto byte = static_cast<unsigned char>(bytes[at + i]);
        if (i == 8) {
            *value = (v << 8) | byte;
            return 9;
        }
        v = (v << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) {
            *value = v;
            return i + 1;
        }
    }
    return 0;
}

// The values of a record, or nothing when it is not a well-formed record.
std::optional<QList<Value>> parseRecord(QByteArrayView payload)
{
    // SQLite's own limit on the columns of a table.
    constexpr qsizetype maxColumns = 32767;
    quint64 headerSize = 0;
    int at = varint(payload, 0, payload.size(), &headerSize);
    if (at == 0 || headerSize < quint64(at) || headerSize > quint64(payload.size()))
        return std::nullopt;
    QList<Value> values;
    qsizetype body = qsizetype(headerSize);
    qsizetype position = at;
    while (position < qsizetype(headerSize)) {
        quint64 serial = 0;
        const int taken = varint(payload, position, qsizetype(headerSize), &serial);
        if (taken == 0 || values.size() >= maxColumns)
            return std::nullopt;
        position += taken;
        Value value;
        qsizetype size = 0;
        switch (serial) {
        case 0: break;
        case 1: size = 1; break;
        case 2: size = 2; break;
        case 3: size = 3; break;
        case 4: size = 4; break;
        case 5: size = 6; break;
        case 6: size = 8; break;
        case 7: size = 8; break;
        case 8:
        case 9: value.type = SQLITE_INTEGER; value.integer = qint64(serial - 8); break;
        case 10:
        case 11: return std::nullopt; // reserved
        default:
            if (serial > quint64(payload.size()) * 2 + 13)
                return std::nullopt;
            size = qsizetype((serial - 12) / 2);
        }
        if (size > payload.size() - body)
            return std::nullopt;
        const auto *p = reinterpret_cast<const unsigned char *>(payload.data()) + body;
        if (serial >= 1 && serial <= 6) {
            quint64 v = (p[0] & 0x80) ? ~quint64(0) : 0; // sign-extended big-endian
            for (qsizetype i = 0; i < size; ++i)
                v = (v << 8) | p[i];
            value.type = SQLITE_INTEGER;
            value.integer = qint64(v);
        } else if (serial == 7) {
            quint64 v = 0;
            for (int i = 0; i < 8; ++i)
                v = (v << 8) | p[i];
            value.type = SQLITE_FLOAT;
            std::memcpy(&value.real, &v, sizeof v);
        } else if (serial >= 12) {
            value.type = (serial % 2 == 0) ? SQLITE_BLOB : SQLITE_TEXT;
            value.bytes = payload.sliced(body, size);
        }
        body += size;
        values << value;
    }
    if (body != payload.size())
        return std::nullopt;
    return values;
}

// What the scan knows of each page.
enum class PageUse : unsigned char { Unknown, Tree, Overflow, Free };

class PageScan
{
public:
    explicit PageScan(const StrovaPageReader &reader)
        : m_reader(reader)
        , m_use(size_t(reader.pageCount()) + 1, PageUse::Unknown)
    {
    }

    [[nodiscard]] quint32 pageCount() const { return m_reader.pageCount(); }
    [[nodiscard]] PageUse use(quint32 page) const { return page < m_use.size() ? m_use[page] : PageUse::Free; }

    // Marks the free-list's pages, whose old contents must never come back.
    void markFreeList()
    {
        const std::optional<QByteArray> first = m_reader.page(1);
        if (!first)
            return;
        quint32 trunk = qFromBigEndian<quint32>(first->constData() + 32);
        const int usable = m_reader.usableSize();
        for (quint32 steps = 0; trunk != 0 && trunk <= pageCount() && steps <= pageCount(); ++steps) {
            if (m_use[trunk] == PageUse::Free)
                break;
            m_use[trunk] = PageUse::Free;
            const std::optional<QByteArray> page = m_reader.page(trunk);
            if (!page)
                break;
            const quint32 leaves = std::min<quint32>(qFromBigEndian<quint32>(page->constData() + 4), quint32((usable - 8) / 4));
            for (quint32 i = 0; i < leaves; ++i) {
                const quint32 leaf = qFromBigEndian<quint32>(page->constData() + 8 + 4 * i);
                if (leaf != 0 && leaf <= pageCount())
                    m_use[leaf] = PageUse::Free;
            }
            trunk = qFromBigEndian<quint32>(page->constData());
        }
    }

    // Walks a table's tree from its root: its leaf pages, and whether every
    // page of it was reached.
    QList<quint32> walk(quint32 root, bool *complete)
    {
        QList<quint32> leaves;
        std::vector<quint32> pending{root};
        while (!pending.empty()) {
            const quint32 number = pending.back();
            pending.pop_back();
            if (number == 0 || number > pageCount() || m_use[number] != PageUse::Unknown) {
                *complete = false;
                continue;
            }
            const std::optional<QByteArray> page = m_reader.page(number);
            if (!page) {
                *complete = false;
                continue;
            }
            const int header = number == 1 ? 100 : 0;
            const auto type = static_cast<unsigned char>(page->at(header));
            if (type == 0x0d) {
                m_use[number] = PageUse::Tree;
                leaves << number;
                continue;
            }
            const int cells = qFromBigEndian<quint16>(page->constData() + header + 3);
            if (type != 0x05 || header + 12 + 2 * cells > m_reader.usableSize()) {
                *complete = false;
                continue;
            }
            m_use[number] = PageUse::Tree;
            pending.push_back(qFromBigEndian<quint32>(page->constData() + header + 8));
            for (int i = 0; i < cells; ++i) {
                const int cell = qFromBigEndian<quint16>(page->constData() + header + 12 + 2 * i);
                if (cell < header + 12 + 2 * cells || cell + 4 > m_reader.usableSize()) {
                    *complete = false;
                    continue;
                }
                pending.push_back(qFromBigEndian<quint32>(page->constData() + cell));
            }
        }
        return leaves;
    }

    // The cells of a table leaf page, or nothing when the page is no such
    // page. `broken` counts the cells that could not be read whole; the
    // overflow pages read are added to `overflow`.
    std::optional<QList<Cell>> leafCells(quint32 number, int *broken, QList<quint32> *overflow) const
    {
        const std::optional<QByteArray> page = m_reader.page(number);
        if (!page)
            return std::nullopt;
        const int usable = m_reader.usableSize();
        const int header = number == 1 ? 100 : 0;
        const int count = qFromBigEndian<quint16>(page->constData() + header + 3);
        const int pointers = header + 8;
        if (static_cast<unsigned char>(page->at(header)) != 0x0d || pointers + 2 * count > usable)
            return std::nullopt;

        QList<Cell> cells;
        const QByteArrayView bytes(*page);
        // SQLite's split between a cell's bytes on the page and overflow.
        const qint64 maxLocal = usable - 35;
        const qint64 minLocal = qint64(usable - 12) * 32 / 255 - 23;
        for (int i = 0; i < count; ++i) {
            const int at = qFromBigEndian<quint16>(page->constData() + pointers + 2 * i);
            quint64 size = 0;
            quint64 rowid = 0;
            const int sizeBytes = at >= pointers + 2 * count ? varint(bytes, at, usable, &size) : 0;
            const int rowidBytes = sizeBytes ? varint(bytes, at + sizeBytes, usable, &rowid) : 0;
            // No record is larger than the whole file.
            if (!rowidBytes || size > quint64(pageCount()) * quint64(usable)) {
                ++*broken;
                continue;
            }
            qint64 local = qint64(size);
            if (local > maxLocal) {
                const qint64 k = minLocal + (qint64(size) - minLocal) % (usable - 4);
                local = k <= maxLocal ? k : minLocal;
            }
            const qint64 start = at + sizeBytes + rowidBytes;
            const bool overflows = local < qint64(size);
            if (start + local + (overflows ? 4 : 0) > usable) {
                ++*broken;
                continue;
            }
            Cell cell{qint64(rowid), page->mid(start, local)};
            if (overflows
                && !readOverflow(qFromBigEndian<quint32>(page->constData() + start + local), qint64(size), &cell.payload,
                                 overflow)) {
                ++*broken;
                continue;
            }
            cells << cell;
        }
        return cells;
    }

    void markOverflow(const QList<quint32> &pages)
    {
        for (quint32 page : pages)
            m_use[page] = PageUse::Overflow;
    }

private:
    bool readOverflow(quint32 next, qint64 size, QByteArray *payload, QList<quint32> *overflow) const
    {
        const int usable = m_reader.usableSize();
        QSet<quint32> seen;
        while (payload->size() < size) {
            if (next == 0 || next > pageCount() || seen.contains(next) || m_use[next] == PageUse::Free
                || m_use[next] == PageUse::Tree)
                return false;
            seen.insert(next);
            const std::optional<QByteArray> page = m_reader.page(next);
            if (!page)
                return false;
            payload->append(page->mid(4, std::min<qint64>(size - payload->size(), usable - 4)));
            overflow->append(next);
            next = qFromBigEndian<quint32>(page->constData());
        }
        return true;
    }

    const StrovaPageReader &m_reader;
    std::vector<PageUse> m_use;
};

// Whether a record could be a row of `table`: no more values than columns,
// NULL only where allowed, and text columns holding text or blobs (SQLite
// turns numbers into text there). `exact`: as many values as columns.
bool fits(const Table &table, const QList<Value> &values, bool *exact)
{
    if (values.isEmpty() || values.size() > table.columns.size())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Column &column = table.columns[i];
        const Value &value = values[i];
        if (column.rowidAlias) {
            if (value.type != SQLITE_NULL)
                return false;
            continue;
        }
        if (value.type == SQLITE_NULL) {
            if (column.notNull)
                return false;
            continue;
        }
        if (column.storageClass && value.type != column.storageClass)
            return false;
        if (column.affinity == Affinity::Text && value.type != SQLITE_TEXT && value.type != SQLITE_BLOB)
            return false;
    }
    *exact = values.size() == table.columns.size();
    return true;
}

// Writes records into one table of the new store, keeping rowids; a record
// whose rowid or key is taken already, or that breaks a constraint, is left
// out.
class RecordWriter
{
public:
    RecordWriter(sqlite3 *target, const Table &table, int textEncoding)
        : m_target(target)
        , m_table(table)
        , m_encoding(textEncoding)
    {
    }

    // False when writing failed (not when the record was left out).
    bool write(const Cell &cell, const QList<Value> &values)
    {
        // Columns past the record's end were added later and take their
        // defaults: one statement per record length.
        int width = 0;
        for (int position : m_table.sourcePositions) {
            if (position < values.size())
                ++width;
        }
        std::unique_ptr<Statement> &insert = m_inserts[width];
        if (!insert) {
            QStringList columns;
            for (qsizetype i = 0; i < m_table.targetColumns.size(); ++i) {
                if (m_table.sourcePositions[i] < values.size())
                    columns << m_table.targetColumns[i];
            }
            insert = std::make_unique<Statement>(m_target, insertSql(m_table.name, columns));
        }
        if (!insert->ok())
            return false;
        sqlite3_stmt *s = insert->handle;
        sqlite3_bind_int64(s, 1, cell.rowid);
        int parameter = 2;
        for (int position : m_table.sourcePositions) {
            if (position >= values.size())
                continue;
            const Value &value = values[position];
            switch (value.type) {
            case SQLITE_INTEGER: sqlite3_bind_int64(s, parameter, value.integer); break;
            case SQLITE_FLOAT: sqlite3_bind_double(s, parameter, value.real); break;
            case SQLITE_TEXT:
                sqlite3_bind_text64(s, parameter, value.bytes.data(), sqlite3_uint64(value.bytes.size()), SQLITE_TRANSIENT,
                                    static_cast<unsigned char>(m_encoding));
                break;
            case SQLITE_BLOB:
                sqlite3_bind_blob64(s, parameter, value.bytes.data(), sqlite3_uint64(value.bytes.size()), SQLITE_TRANSIENT);
                break;
            default: sqlite3_bind_null(s, parameter);
            }
            ++parameter;
        }
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3 *m_target;
    const Table &m_table;
    int m_encoding;
    std::map<int, std::unique_ptr<Statement>> m_inserts;
};

// The text encoding the file's header names, as SQLite's bind functions
// take it.
int textEncodingOf(const StrovaPageReader &reader)
{
    const std::optional<QByteArray> first = reader.page(1);
    switch (first ? qFromBigEndian<quint32>(first->constData() + 56) : 1) {
    case 2: return SQLITE_UTF16LE;
    case 3: return SQLITE_UTF16BE;
    default: return SQLITE_UTF8;
    }
}

// Copies the records of every table from the pages; false when writing
// failed.
bool copyFromPages(const StrovaPageReader &reader, QList<Table> &tables, sqlite3 *target)
{
    PageScan scan(reader);
    scan.markFreeList();
    const int encoding = textEncodingOf(reader);

    // The trees that can be walked: every leaf reached belongs to its table.
    QList<QList<quint32>> leavesOf;
    for (Table &table : tables)
        leavesOf << scan.walk(table.root, &table.complete);
    for (qsizetype t = 0; t < tables.size(); ++t) {
        Table &table = tables[t];
        RecordWriter writer(target, table, encoding);
        for (quint32 leaf : std::as_const(leavesOf[t])) {
            int broken = 0;
            QList<quint32> overflow;
            const std::optional<QList<Cell>> cells = scan.leafCells(leaf, &broken, &overflow);
            scan.markOverflow(overflow);
            if (!cells || broken)
                table.complete = false;
            if (!cells || !table.copied)
                continue;
            for (const Cell &cell : *cells) {
                const std::optional<QList<Value>> values = parseRecord(cell.payload);
                if (!values) {
                    table.complete = false;
                    continue;
                }
                if (!writer.write(cell, *values))
                    return false;
            }
        }
    }

    // The leaves no intact tree reaches. The overflow pages of their cells
    // are no leaves of their own, whatever their first byte says.
    struct Orphan
    {
        quint32 page;
        QList<Cell> cells;
    };
    QList<Orphan> orphans;
    QSet<quint32> orphanOverflow;
    for (quint32 number = 1; number <= scan.pageCount(); ++number) {
        if (scan.use(number) != PageUse::Unknown)
            continue;
        int broken = 0;
        QList<quint32> overflow;
        std::optional<QList<Cell>> cells = scan.leafCells(number, &broken, &overflow);
        if (!cells)
            continue;
        for (quint32 page : std::as_const(overflow))
            orphanOverflow.insert(page);
        orphans.append({number, std::move(*cells)});
    }
    for (const Orphan &orphan : std::as_const(orphans)) {
        if (orphanOverflow.contains(orphan.page) || orphan.cells.isEmpty())
            continue;
        QList<QList<Value>> records;
        for (const Cell &cell : orphan.cells) {
            if (auto values = parseRecord(cell.payload))
                records << *values;
        }
        if (records.size() != orphan.cells.size())
            continue; // not a leaf after all, or one we cannot trust whole
        // The table whose columns fit every record on the page; where
        // several do, the one they fit exactly; where that is not one
        // table, the page is left alone.
        QList<qsizetype> fitting;
        QList<qsizetype> exactly;
        for (qsizetype t = 0; t < tables.size(); ++t) {
            bool all = true;
            bool allExact = true;
            for (const QList<Value> &values : std::as_const(records)) {
                bool exact = false;
                all = all && fits(tables[t], values, &exact);
                allExact = allExact && exact;
            }
            if (all) {
                fitting << t;
                if (allExact)
                    exactly << t;
            }
        }
        const QList<qsizetype> &chosen = fitting.size() == 1 ? fitting : exactly;
        if (chosen.size() != 1)
            continue;
        Table &table = tables[chosen.first()];
        // A table whose whole tree was read has nothing missing: a leaf
        // that fits it is an old copy.
        if (!table.copied || table.complete)
            continue;
        RecordWriter writer(target, table, encoding);
        for (qsizetype i = 0; i < orphan.cells.size(); ++i) {
            if (!writer.write(orphan.cells[i], records[i]))
                return false;
        }
    }
    return true;
}

// ---- records through SQL ----------------------------------------------------

// Copies one table row by row through SQL, continuing past damaged pages:
// for stores whose pages cannot be read one by one.
class TableCopy
{
public:
    TableCopy(sqlite3 *source, sqlite3 *target, const QString &table, const QStringList &columns)
        : m_select(source, QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid")
                               .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + quotedList(columns), quoted(table)))
        , m_probe(source, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(quoted(table)))
        , m_insert(target, insertSql(table, columns))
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

    [[nodiscard]] bool skipped() const { return m_skipped; }

private:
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
    bool m_skipped = false;
};

// ---- checking the copy ------------------------------------------------------

// Drops the records of one copied table that its index does not know (old
// copies from pages no longer in use) and counts what it holds and what
// the damaged store held. False when writing failed.
bool settle(sqlite3 *target, const Table &table, qint64 *copied, std::optional<qint64> *held)
{
    QList<qint64> rowids;
    {
        Statement all(target, QStringLiteral("SELECT rowid FROM %1").arg(quoted(table.name)));
        int rc = SQLITE_ERROR;
        while (all.ok() && (rc = all.step()) == SQLITE_ROW)
            rowids << sqlite3_column_int64(all.handle, 0);
        if (rc != SQLITE_DONE)
            return false;
    }
    if (table.indexed) {
        Statement drop(target, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(quoted(table.name)));
        if (!drop.ok())
            return false;
        qint64 kept = 0;
        for (qint64 rowid : std::as_const(rowids)) {
            if (table.indexed->contains(rowid)) {
                ++kept;
                continue;
            }
            sqlite3_bind_int64(drop.handle, 1, rowid);
            const int rc = drop.step();
            sqlite3_reset(drop.handle);
            if (rc != SQLITE_DONE)
                return false;
        }
        *copied += kept;
        if (*held)
            **held += table.indexed->size();
        return true;
    }
    *copied += rowids.size();
    if (!table.complete)
        held->reset();
    else if (*held)
        **held += rowids.size();
    return true;
}

QString errorOf(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

SalvageReport salvageRecords(sqlite3 *source, const StrovaPageReader *pages, sqlite3 *target)
{
    SalvageReport report;

    // The damaged store's own schema says where each table starts and what
    // its records hold; the schema table itself is one of the candidates
    // for a leaf nobody reaches.
    QList<Table> tables;
    Table schema;
    schema.name = QStringLiteral("sqlite_master");
    schema.root = 1;
    for (const char *name : {"type", "name", "tbl_name"})
        schema.columns << Column{QString::fromLatin1(name), Affinity::Text, true, false, SQLITE_TEXT};
    schema.columns << Column{QStringLiteral("rootpage"), Affinity::Integer, true, false, SQLITE_INTEGER}
                   << Column{QStringLiteral("sql"), Affinity::Text, false, false, SQLITE_TEXT};
    tables << schema;
    {
        Statement list(source, QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        int rc = SQLITE_ERROR;
        while (list.ok() && (rc = list.step()) == SQLITE_ROW) {
            Table table;
            table.name = list.text(0);
            table.root = quint32(std::clamp<qint64>(sqlite3_column_int64(list.handle, 1), 0, std::numeric_limits<quint32>::max()));
            tables << table;
        }
        if (rc != SQLITE_DONE)
            return report; // nothing can be told apart without it
    }
    report.held = 0;

    const QStringList targetTables = [&] {
        QStringList names;
        Statement list(target, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                              "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        while (list.ok() && list.step() == SQLITE_ROW)
            names << list.text(0);
        return names;
    }();
    for (qsizetype t = 1; t < tables.size(); ++t) {
        Table &table = tables[t];
        table.columns = columnsOf(source, table.name);
        if (!targetTables.contains(table.name))
            continue;
        QStringList targetColumns;
        for (const Column &column : columnsOf(target, table.name))
            targetColumns << column.name;
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            if (!table.columns[i].rowidAlias && targetColumns.contains(table.columns[i].name)) {
                table.targetColumns << table.columns[i].name;
                table.sourcePositions << int(i);
            }
        }
        table.copied = !table.columns.isEmpty();
        if (table.copied)
            table.indexed = indexedRowids(source, table.name);
    }
    for (const QString &name : targetTables) {
        const bool known = std::any_of(tables.cbegin(), tables.cend(), [&](const Table &t) { return t.copied && t.name == name; });
        if (!known) {
            // The damaged store's schema has no readable description of a
            // table the store should have: what it held is unknown.
            report.held.reset();
        }
    }

    if (sqlite3_exec(target, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        report.failure = errorOf(target);
        return report;
    }
    const auto fail = [&] {
        report.failure = errorOf(target);
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        report.copied = 0;
        return report;
    };

    if (pages) {
        if (!copyFromPages(*pages, tables, target))
            return fail();
    } else {
        for (Table &table : tables) {
            if (!table.copied)
                continue;
            TableCopy copy(source, target, table.name, table.targetColumns);
            if (!copy.writable())
                return fail();
            if (!copy.readable()) {
                table.complete = false;
                continue;
            }
            if (!copy.run())
                return fail();
            table.complete = !copy.skipped();
        }
    }

    for (const Table &table : std::as_const(tables)) {
        if (table.copied && !settle(target, table, &report.copied, &report.held))
            return fail();
    }
    if (!report.complete()) {
        sqlite3_exec(target, "ROLLBACK", nullptr, nullptr, nullptr);
        return report;
    }
    if (sqlite3_exec(target, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    return report;
}

} // namespace tollis::calendarproviders::detail
