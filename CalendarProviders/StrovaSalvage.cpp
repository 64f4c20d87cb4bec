#include "StrovaSalvage_p.h"

#include "StrovaPageReader_p.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QRegularExpression>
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
    // The root pages of its full indexes (a partial one leaves records
    // out), and the rowids the first of them that reads whole holds.
    QList<quint32> indexRoots;
    std::optional<QSet<qint64>> indexed;
    // Every page of the table was reached and read.
    bool complete = true;
};

// One row of the damaged store's schema table.
struct SchemaRow
{
    QString type;
    QString name;
    qint64 rootPage = 0;
    QString sql;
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

// The damaged store's schema rebuilt from its text in a private in-memory
// database, for what only SQLite's parser can tell (a table's columns,
// which of its indexes are partial) without SQLite reading the damaged
// file. Only single CREATE TABLE and CREATE INDEX statements are taken,
// nothing they would read is allowed, and each has a small budget of
// steps: the text comes from a file we cannot vouch for.
class SchemaModel
{
public:
    SchemaModel()
    {
        if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~SchemaModel() { sqlite3_close(m_db); }
    SchemaModel(const SchemaModel &) = delete;
    SchemaModel &operator=(const SchemaModel &) = delete;

    void create(const QString &sql)
    {
        static const QRegularExpression statement(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?(TABLE|INDEX)\\s"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (!m_db || !statement.match(sql).hasMatch())
            return;
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_set_authorizer(m_db, &SchemaModel::authorize, nullptr);
        sqlite3_stmt *handle = nullptr;
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &handle, &tail) == SQLITE_OK && handle
            && QByteArrayView(tail, utf8.constData() + utf8.size() - tail).trimmed().isEmpty()) {
            // Making a table or an index in an empty database takes a few
            // steps per byte of its text at most.
            qint64 callsLeft = 1 + utf8.size() / 10;
            sqlite3_progress_handler(m_db, 100, [](void *left) { return --*static_cast<qint64 *>(left) < 0 ? 1 : 0; },
                                     &callsLeft);
            sqlite3_step(handle);
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        }
        sqlite3_finalize(handle);
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
    }

    [[nodiscard]] QList<Column> columns(const QString &table) const { return m_db ? columnsOf(m_db, table) : QList<Column>(); }

    // The table's full indexes, in SQLite's order.
    [[nodiscard]] QStringList fullIndexes(const QString &table) const
    {
        QStringList indexes;
        if (!m_db)
            return indexes;
        Statement list(m_db, QStringLiteral("PRAGMA index_list(%1)").arg(quoted(table)));
        while (list.ok() && list.step() == SQLITE_ROW) {
            const bool partial = sqlite3_column_count(list.handle) > 4 && sqlite3_column_int(list.handle, 4) != 0;
            if (!partial)
                indexes << list.text(1);
        }
        return indexes;
    }

private:
    // Making the table or index, and nothing else: no query (CREATE TABLE
    // … AS SELECT), no other database, no pragma.
    static int authorize(void *, int action, const char *, const char *, const char *, const char *)
    {
        switch (action) {
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_INDEX:
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_READ:
        case SQLITE_FUNCTION:
            return SQLITE_OK;
        default:
            return SQLITE_DENY;
        }
    }

    sqlite3 *m_db = nullptr;
};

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

// Text of a record's value, in the file's encoding.
QString textOf(const Value &value, int encoding)
{
    if (value.type != SQLITE_TEXT && value.type != SQLITE_BLOB)
        return {};
    if (encoding == SQLITE_UTF8)
        return QString::fromUtf8(value.bytes);
    QList<char16_t> units;
    for (qsizetype i = 0; i + 1 < value.bytes.size(); i += 2) {
        const auto *at = reinterpret_cast<const uchar *>(value.bytes.data()) + i;
        units << (encoding == SQLITE_UTF16LE ? qFromLittleEndian<quint16>(at) : qFromBigEndian<quint16>(at));
    }
    return QString(reinterpret_cast<const QChar *>(units.constData()), units.size());
}

// What the scan knows of each page.
enum class PageUse : unsigned char { Unknown, Tree, Overflow, Free };

enum class TreeKind { Table, Index };

// How a cell's overflow chain may take its pages. Each page is taken once:
// a chain that loops, or meets a page another chain or a tree has, is
// damage.
enum class Chains {
    // For good: the chains of the cells of the trees.
    Claim,
    // Noted for the leaf no tree reaches that owns the cell, so that its
    // pages are known not to be leaves themselves.
    Note,
    // For good, from the pages noted for the owning leaf.
    TakeNoted,
};

// The pages of a damaged store, read once each: every tree from its root,
// each page and each overflow page belonging to one of them at most, and
// each cell of a page read once.
class PageScan
{
public:
    explicit PageScan(const StrovaPageReader &reader)
        : m_reader(reader)
        , m_use(size_t(reader.pageCount()) + 1, PageUse::Unknown)
        , m_owner(size_t(reader.pageCount()) + 1, 0)
        , m_type(size_t(reader.pageCount()) + 1, notRead)
    {
    }

    [[nodiscard]] quint32 pageCount() const { return m_reader.pageCount(); }

    // Marks the free-list's pages, whose old contents must never come back.
    void markFreeList()
    {
        const std::optional<QByteArray> first = m_reader.page(1);
        if (!first)
            return;
        quint32 trunk = qFromBigEndian<quint32>(first->constData() + 32);
        const int usable = m_reader.usableSize();
        while (trunk != 0 && trunk <= pageCount() && m_use[trunk] != PageUse::Free) {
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

    // Walks a tree from its root: the pages of it that hold entries (a
    // table's leaves; every page of an index), and whether every page of it
    // was reached. A page met twice belongs to the first tree that met it.
    QList<quint32> walk(quint32 root, TreeKind kind, bool *complete)
    {
        const unsigned char leafType = kind == TreeKind::Table ? 0x0d : 0x0a;
        const unsigned char interiorType = kind == TreeKind::Table ? 0x05 : 0x02;
        QList<quint32> holding;
        std::vector<quint32> pending{root};
        while (!pending.empty()) {
            const quint32 number = pending.back();
            pending.pop_back();
            if (number == 0 || number > pageCount() || m_use[number] != PageUse::Unknown || m_owner[number] != 0) {
                *complete = false;
                continue;
            }
            // A page of another kind is met again by every pointer to it:
            // its type, once read, says so without reading it again.
            if (m_type[number] != notRead && m_type[number] != leafType && m_type[number] != interiorType) {
                *complete = false;
                continue;
            }
            const std::optional<QByteArray> page = read(number);
            if (!page) {
                *complete = false;
                continue;
            }
            const int header = number == 1 ? 100 : 0;
            const auto type = static_cast<unsigned char>(page->at(header));
            if (type == leafType) {
                m_use[number] = PageUse::Tree;
                holding << number;
                continue;
            }
            const int cells = qFromBigEndian<quint16>(page->constData() + header + 3);
            if (type != interiorType || header + 12 + 2 * cells > m_reader.usableSize()) {
                *complete = false;
                continue;
            }
            m_use[number] = PageUse::Tree;
            if (kind == TreeKind::Index)
                holding << number;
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
        return holding;
    }

    // The cells of a page of a `kind` tree that holds entries, or nothing
    // when the page is no such page. Each cell is read once: pointers into
    // one cell, cells that overlap, and overflow chains that fail (see
    // Chains) are damage, counted in `broken` and left out. Without `keep`,
    // the payloads are not kept (their chains are followed all the same).
    std::optional<QList<Cell>> cells(quint32 number, TreeKind kind, int *broken, Chains chains = Chains::Claim,
                                     bool keep = true)
    {
        const std::optional<QByteArray> page = read(number);
        if (!page)
            return std::nullopt;
        const int usable = m_reader.usableSize();
        const int header = number == 1 ? 100 : 0;
        const auto type = static_cast<unsigned char>(page->at(header));
        const bool interior = kind == TreeKind::Index && type == 0x02;
        if (kind == TreeKind::Table ? type != 0x0d : (type != 0x0a && !interior))
            return std::nullopt;
        const int count = qFromBigEndian<quint16>(page->constData() + header + 3);
        const int pointers = header + (interior ? 12 : 8);
        if (pointers + 2 * count > usable)
            return std::nullopt;

        // SQLite's split between a cell's bytes on the page and overflow.
        const qint64 maxLocal = kind == TreeKind::Table ? usable - 35 : qint64(usable - 12) * 64 / 255 - 23;
        const qint64 minLocal = qint64(usable - 12) * 32 / 255 - 23;
        const QByteArrayView bytes(*page);
        struct Extent
        {
            int start = 0;
            int end = 0;
            int payload = 0;
            qint64 size = 0;
            qint64 local = 0;
            qint64 rowid = 0;
            bool broken = false;
        };
        std::vector<Extent> extents(static_cast<size_t>(count));
        std::vector<int> byStart;
        for (int i = 0; i < count; ++i) {
            Extent &e = extents[size_t(i)];
            e.start = qFromBigEndian<quint16>(page->constData() + pointers + 2 * i);
            const int at = e.start + (interior ? 4 : 0);
            quint64 size = 0;
            quint64 rowid = 0;
            const int sizeBytes = e.start >= pointers + 2 * count ? varint(bytes, at, usable, &size) : 0;
            const int rowidBytes = sizeBytes && kind == TreeKind::Table ? varint(bytes, at + sizeBytes, usable, &rowid) : 0;
            // No record is larger than the whole file.
            if (!sizeBytes || (kind == TreeKind::Table && !rowidBytes) || size > quint64(pageCount()) * quint64(usable)) {
                e.broken = true;
                continue;
            }
            e.size = qint64(size);
            e.rowid = qint64(rowid);
            e.local = e.size;
            if (e.local > maxLocal) {
                const qint64 k = minLocal + (e.size - minLocal) % (usable - 4);
                e.local = k <= maxLocal ? k : minLocal;
            }
            e.payload = at + sizeBytes + rowidBytes;
            const qint64 end = e.payload + e.local + (e.local < e.size ? 4 : 0);
            if (end > usable) {
                e.broken = true;
                continue;
            }
            e.end = int(end);
            byStart.push_back(i);
        }
        // Cells that share bytes: none of them can be told to be the cell.
        std::sort(byStart.begin(), byStart.end(),
                  [&](int a, int b) { return extents[size_t(a)].start < extents[size_t(b)].start; });
        int reaching = -1; // the cell so far that ends furthest
        for (int i : byStart) {
            Extent &e = extents[size_t(i)];
            if (reaching >= 0 && e.start < extents[size_t(reaching)].end) {
                e.broken = true;
                extents[size_t(reaching)].broken = true;
            }
            if (reaching < 0 || e.end > extents[size_t(reaching)].end)
                reaching = i;
        }

        QList<Cell> cells;
        for (const Extent &e : extents) {
            if (e.broken) {
                ++*broken;
                continue;
            }
            Cell cell{e.rowid, keep ? page->mid(e.payload, e.local) : QByteArray()};
            if (e.local < e.size
                && !readOverflow(qFromBigEndian<quint32>(page->constData() + e.payload + e.local), e.size - e.local,
                                 keep ? &cell.payload : nullptr, chains, number)) {
                ++*broken;
                continue;
            }
            cells << cell;
        }
        return cells;
    }

    // Table leaves that no tree reaches (nor the free list), less those
    // that are overflow pages of these leaves' own cells, whatever their
    // first byte says. The chains are noted, not yet taken.
    QList<quint32> orphanLeaves()
    {
        QList<quint32> leaves;
        for (quint32 number = 1; number <= pageCount(); ++number) {
            if (m_use[number] != PageUse::Unknown || m_owner[number] != 0
                || (m_type[number] != notRead && m_type[number] != 0x0d))
                continue;
            int broken = 0;
            if (cells(number, TreeKind::Table, &broken, Chains::Note, false))
                leaves << number;
        }
        leaves.removeIf([&](quint32 leaf) { return m_owner[leaf] != 0; });
        return leaves;
    }

    // An orphan leaf's cells, taking the chains noted for it.
    std::optional<QList<Cell>> orphanCells(quint32 leaf)
    {
        int broken = 0;
        std::optional<QList<Cell>> found = cells(leaf, TreeKind::Table, &broken, Chains::TakeNoted);
        m_use[leaf] = PageUse::Tree;
        return found;
    }

private:
    // Sentinels of m_type: a page not read yet, and one that could not be.
    static constexpr unsigned short notRead = 0x100;
    static constexpr unsigned short unreadable = 0x101;

    // Reads a tree page, noting its type (its first byte after the header).
    std::optional<QByteArray> read(quint32 number)
    {
        if (m_type[number] == unreadable)
            return std::nullopt;
        std::optional<QByteArray> page = m_reader.page(number);
        m_type[number] = page ? static_cast<unsigned char>(page->at(number == 1 ? 100 : 0)) : unreadable;
        return page;
    }

    // Follows an overflow chain from `next` for `size` bytes, appending them
    // to `payload` when given; false when the chain breaks off, loops or
    // meets a page it may not take.
    bool readOverflow(quint32 next, qint64 size, QByteArray *payload, Chains chains, quint32 leaf)
    {
        const int usable = m_reader.usableSize();
        qint64 read = 0;
        while (read < size) {
            if (next == 0 || next > pageCount() || m_use[next] != PageUse::Unknown)
                return false;
            switch (chains) {
            case Chains::Claim:
                if (m_owner[next] != 0)
                    return false;
                m_use[next] = PageUse::Overflow;
                break;
            case Chains::Note:
                if (m_owner[next] != 0)
                    return false;
                m_owner[next] = leaf;
                break;
            case Chains::TakeNoted:
                if (m_owner[next] != leaf)
                    return false;
                m_use[next] = PageUse::Overflow;
                break;
            }
            const std::optional<QByteArray> page = m_reader.page(next);
            if (!page)
                return false;
            const qint64 taken = std::min<qint64>(size - read, usable - 4);
            if (payload)
                payload->append(page->constData() + 4, taken);
            read += taken;
            next = qFromBigEndian<quint32>(page->constData());
        }
        return true;
    }

    const StrovaPageReader &m_reader;
    std::vector<PageUse> m_use;
    // The orphan leaf whose chain goes through each page (0: none).
    std::vector<quint32> m_owner;
    // Each page's type, as far as read.
    std::vector<unsigned short> m_type;
};

// What the records of one page hold, position by position: the storage
// classes met there (a bit per SQLite type), and the shortest and longest
// record, so that the page is matched against each table in one pass.
struct PageShape
{
    QList<unsigned> classes;
    qsizetype shortest = std::numeric_limits<qsizetype>::max();
    qsizetype longest = 0;

    void add(const QList<Value> &values)
    {
        shortest = std::min(shortest, values.size());
        longest = std::max(longest, values.size());
        if (classes.size() < values.size())
            classes.resize(values.size(), 0);
        for (qsizetype i = 0; i < values.size(); ++i)
            classes[i] |= 1u << values[i].type;
    }
};

// Whether every record of a page could be a row of `table`: no more values
// than columns, NULL only where allowed, and text columns holding text or
// blobs (SQLite turns numbers into text there). `exact`: every record has
// as many values as the table has columns.
bool fits(const Table &table, const PageShape &shape, bool *exact)
{
    if (shape.shortest == 0 || shape.longest > table.columns.size())
        return false;
    constexpr unsigned null = 1u << SQLITE_NULL;
    for (qsizetype i = 0; i < shape.longest; ++i) {
        const Column &column = table.columns[i];
        const unsigned met = shape.classes[i];
        if (column.rowidAlias) {
            if (met & ~null)
                return false;
            continue;
        }
        if ((met & null) && column.notNull)
            return false;
        const unsigned values = met & ~null;
        if (column.storageClass && (values & ~(1u << column.storageClass)))
            return false;
        if (column.affinity == Affinity::Text && (values & ~((1u << SQLITE_TEXT) | (1u << SQLITE_BLOB))))
            return false;
    }
    *exact = shape.shortest == shape.longest && shape.longest == table.columns.size();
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

// ---- the trees, read from the pages ------------------------------------------

// The schema table's rows, from its tree (rooted on page 1).
QList<SchemaRow> schemaFromPages(PageScan &scan, Table &schema, int encoding)
{
    QList<SchemaRow> rows;
    const QList<quint32> leaves = scan.walk(schema.root, TreeKind::Table, &schema.complete);
    for (quint32 leaf : leaves) {
        int broken = 0;
        const std::optional<QList<Cell>> cells = scan.cells(leaf, TreeKind::Table, &broken);
        if (!cells || broken)
            schema.complete = false;
        if (!cells)
            continue;
        for (const Cell &cell : *cells) {
            const std::optional<QList<Value>> values = parseRecord(cell.payload);
            if (!values || values->size() != 5 || values->at(3).type != SQLITE_INTEGER) {
                schema.complete = false;
                continue;
            }
            rows.append({textOf(values->at(0), encoding), textOf(values->at(1), encoding), values->at(3).integer,
                         textOf(values->at(4), encoding)});
        }
    }
    return rows;
}

// The rowids of the first full index of each copied table that reads whole
// from its pages: every page of its tree reached, every entry a record
// ending in an integer rowid, no rowid twice.
void countIndexes(PageScan &scan, QList<Table> &tables)
{
    for (Table &table : tables) {
        if (!table.copied)
            continue;
        for (quint32 root : std::as_const(table.indexRoots)) {
            bool whole = true;
            const QList<quint32> pages = scan.walk(root, TreeKind::Index, &whole);
            QSet<qint64> rowids;
            qsizetype entries = 0;
            for (qsizetype p = 0; whole && p < pages.size(); ++p) {
                int broken = 0;
                const std::optional<QList<Cell>> cells = scan.cells(pages[p], TreeKind::Index, &broken);
                whole = cells && broken == 0;
                for (qsizetype c = 0; whole && c < cells->size(); ++c) {
                    const std::optional<QList<Value>> values = parseRecord(cells->at(c).payload);
                    whole = values && !values->isEmpty() && values->constLast().type == SQLITE_INTEGER;
                    if (whole) {
                        rowids.insert(values->constLast().integer);
                        ++entries;
                    }
                }
            }
            if (whole && entries == rowids.size()) {
                table.indexed = std::move(rowids);
                break;
            }
        }
    }
}

// Copies the records of the tables from the leaves of their trees; false
// when writing failed.
bool copyLeaves(PageScan &scan, QList<Table> &tables, const QList<QList<quint32>> &leavesOf, int encoding, sqlite3 *target)
{
    for (qsizetype t = 0; t < tables.size(); ++t) {
        Table &table = tables[t];
        RecordWriter writer(target, table, encoding);
        for (quint32 leaf : leavesOf[t]) {
            int broken = 0;
            const std::optional<QList<Cell>> cells = scan.cells(leaf, TreeKind::Table, &broken);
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
    return true;
}

// Copies the records of the leaves no intact tree reaches into the table
// whose columns fit all of a leaf's records, one leaf at a time; false when
// writing failed.
bool copyOrphans(PageScan &scan, QList<Table> &tables, int encoding, sqlite3 *target)
{
    const QList<quint32> leaves = scan.orphanLeaves();
    for (quint32 leaf : leaves) {
        const std::optional<QList<Cell>> cells = scan.orphanCells(leaf);
        if (!cells || cells->isEmpty())
            continue;
        QList<QList<Value>> records;
        PageShape shape;
        for (const Cell &cell : *cells) {
            const std::optional<QList<Value>> values = parseRecord(cell.payload);
            if (!values)
                break; // not a leaf after all, or one we cannot trust whole
            records << *values;
            shape.add(*values);
        }
        if (records.size() != cells->size())
            continue;
        // The table whose columns fit every record on the page; where
        // several do, the one they fit exactly; where that is not one
        // table, the page is left alone.
        QList<qsizetype> fitting;
        QList<qsizetype> exactly;
        for (qsizetype t = 0; t < tables.size(); ++t) {
            bool exact = false;
            if (fits(tables[t], shape, &exact)) {
                fitting << t;
                if (exact)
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
        for (qsizetype i = 0; i < cells->size(); ++i) {
            if (!writer.write(cells->at(i), records[i]))
                return false;
        }
    }
    return true;
}

// ---- records through SQL ----------------------------------------------------

// Bounds what SQL on the damaged store may do, by the size of the store:
// SQLite's virtual-machine steps (a damaged tree can make one statement
// walk a page again and again) and the length of any value it reads (none
// is larger than the file). Both are lifted when it goes.
class SqlBudget
{
public:
    SqlBudget(sqlite3 *db, qint64 sourceBytes)
        : m_db(db)
        , m_left(std::max<qint64>(sourceBytes, 1) * stepsPerByte / stepsPerCall + minimumCalls)
        , m_length(sqlite3_limit(db, SQLITE_LIMIT_LENGTH,
                                 int(std::clamp<qint64>(sourceBytes, 1, std::numeric_limits<int>::max()))))
    {
        sqlite3_progress_handler(m_db, stepsPerCall, &SqlBudget::step, this);
    }
    ~SqlBudget()
    {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_length);
    }
    SqlBudget(const SqlBudget &) = delete;
    SqlBudget &operator=(const SqlBudget &) = delete;

    [[nodiscard]] bool spent() const { return m_left < 0; }

private:
    // Copying a row takes a few steps per column and a column takes at
    // least a byte of the file; probing past a damaged page takes about a
    // thousand steps, and there is one such page in every page at most.
    static constexpr qint64 stepsPerByte = 16;
    static constexpr int stepsPerCall = 1000;
    static constexpr qint64 minimumCalls = 1000;

    static int step(void *self)
    {
        auto *budget = static_cast<SqlBudget *>(self);
        return --budget->m_left < 0 ? 1 : 0;
    }

    sqlite3 *m_db;
    qint64 m_left;
    int m_length;
};

// The schema table's rows, through SQL.
std::optional<QList<SchemaRow>> schemaFromSql(sqlite3 *source)
{
    QList<SchemaRow> rows;
    Statement list(source, QStringLiteral("SELECT type, name, rootpage, sql FROM sqlite_master ORDER BY rowid"));
    int rc = SQLITE_ERROR;
    while (list.ok() && (rc = list.step()) == SQLITE_ROW)
        rows.append({list.text(0), list.text(1), sqlite3_column_int64(list.handle, 2), list.text(3)});
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return rows;
}

// Copies one table row by row through SQL, continuing past damaged pages:
// for stores whose pages cannot be read one by one. It only ever moves on:
// each read starts past the highest rowid met so far, whatever order a
// damaged tree gives the rows in, and there are no more reads than the
// store has pages.
class TableCopy
{
public:
    TableCopy(sqlite3 *source, sqlite3 *target, const QString &table, const QStringList &columns, const SqlBudget &budget,
              qint64 maxReads)
        : m_select(source, QStringLiteral("SELECT rowid%1 FROM %2 WHERE rowid >= ?1 ORDER BY rowid")
                               .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + quotedList(columns), quoted(table)))
        , m_probe(source, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid LIMIT 1").arg(quoted(table)))
        , m_insert(target, insertSql(table, columns))
        , m_width(static_cast<int>(columns.size()) + 1)
        , m_budget(budget)
        , m_maxReads(maxReads)
    {
    }

    [[nodiscard]] bool readable() const { return m_select.ok() && m_probe.ok(); }
    [[nodiscard]] bool writable() const { return m_insert.ok(); }

    // Copies every readable row; false when writing to the target failed.
    bool run()
    {
        // Every rowid below `from` has been passed.
        qint64 from = std::numeric_limits<qint64>::min();
        for (qint64 reads = 1;; ++reads) {
            sqlite3_bind_int64(m_select.handle, 1, from);
            int rc = SQLITE_ERROR;
            bool last = false;
            while (!last && (rc = m_select.step()) == SQLITE_ROW) {
                for (int i = 0; i < m_width; ++i)
                    sqlite3_bind_value(m_insert.handle, i + 1, sqlite3_column_value(m_select.handle, i));
                const int written = m_insert.step();
                sqlite3_reset(m_insert.handle);
                if (written != SQLITE_DONE)
                    return false;
                // A rowid below `from` (a damaged page gives rows out of
                // order) is copied when new, and leaves `from` where it is.
                const qint64 rowid = sqlite3_column_int64(m_select.handle, 0);
                if (rowid >= from) {
                    last = rowid == std::numeric_limits<qint64>::max();
                    from = last ? rowid : rowid + 1;
                }
            }
            sqlite3_reset(m_select.handle);
            if (last || rc == SQLITE_DONE)
                return true;
            m_skipped = true;
            if (reads >= m_maxReads || m_budget.spent())
                return true;
            const std::optional<qint64> next = readableFrom(from);
            if (!next)
                return true;
            from = *next;
        }
    }

    // Some rows could not be read.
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

    // A rowid above `from` from which reading works again, where reading
    // from `from` failed: the damaged page covers a run of rowids, found by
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
            if (__builtin_add_overflow(start, step, &candidate) || m_budget.spent())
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
    const SqlBudget &m_budget;
    qint64 m_maxReads = 0;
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

SalvageReport salvageRecords(sqlite3 *source, const StrovaPageReader *pages, sqlite3 *target, qint64 sourceBytes)
{
    SalvageReport report;
    // The trees are read from the pages when the reader reads them as
    // SQLite does; SQL on the damaged file is left for what it cannot do.
    const bool fromPages = pages && pages->reserveFits();
    std::optional<PageScan> scan;
    int encoding = SQLITE_UTF8;
    if (pages) {
        scan.emplace(*pages);
        scan->markFreeList();
        encoding = textEncodingOf(*pages);
    }
    std::optional<SqlBudget> budget;
    if (source && !fromPages)
        budget.emplace(source, sourceBytes);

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
    QList<SchemaRow> rows;
    if (fromPages) {
        rows = schemaFromPages(*scan, schema, encoding);
    } else {
        std::optional<QList<SchemaRow>> read = source ? schemaFromSql(source) : std::nullopt;
        if (!read)
            return report; // nothing can be told apart without it
        rows = *read;
    }
    tables << schema;
    report.held = 0;

    SchemaModel model;
    QHash<QString, quint32> indexRoots;
    for (const SchemaRow &row : std::as_const(rows)) {
        const quint32 root = quint32(std::clamp<qint64>(row.rootPage, 0, std::numeric_limits<quint32>::max()));
        if (row.type == QLatin1String("table")) {
            model.create(row.sql);
            Table table;
            table.name = row.name;
            table.root = root;
            tables << table;
        } else if (row.type == QLatin1String("index")) {
            indexRoots.insert(row.name, root);
        }
    }
    for (const SchemaRow &row : std::as_const(rows)) {
        if (row.type == QLatin1String("index") && !row.sql.isEmpty())
            model.create(row.sql);
    }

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
        table.columns = model.columns(table.name);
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
        for (const QString &index : model.fullIndexes(table.name)) {
            if (const auto root = indexRoots.constFind(index); root != indexRoots.constEnd())
                table.indexRoots << root.value();
        }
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

    if (fromPages) {
        // The trees first, so that no leaf or overflow page of theirs is
        // taken for an orphan; then the indexes, then the records.
        QList<QList<quint32>> leavesOf{QList<quint32>()};
        for (qsizetype t = 1; t < tables.size(); ++t)
            leavesOf << scan->walk(tables[t].root, TreeKind::Table, &tables[t].complete);
        countIndexes(*scan, tables);
        if (!copyLeaves(*scan, tables, leavesOf, encoding, target) || !copyOrphans(*scan, tables, encoding, target))
            return fail();
    } else {
        if (scan)
            countIndexes(*scan, tables);
        // A read of a table starts again past each damaged page: no more
        // reads than the store can have pages.
        const qint64 maxReads = sourceBytes / 512 + 1;
        for (Table &table : tables) {
            if (!table.copied)
                continue;
            TableCopy copy(source, target, table.name, table.targetColumns, *budget, maxReads);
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
