#pragma once

// Damaged stores made on purpose, page by page, with the store's key: what
// the encrypted-store tests and the store benchmark share. Nothing here
// needs GoogleTest.

#include "StrovaDatabaseOpener.h"
#include "StrovaPageReader_p.h"

#include "StoreDamage.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <functional>
#include <optional>

namespace tollis::calendarproviders::test {

// The one table of the test stores.
inline const QString projectTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Item (id TEXT PRIMARY KEY NOT NULL, name TEXT, amount INTEGER, ratio REAL, data BLOB)");

// The decrypted page `page` (from 1) of a closed store file, as SQLCipher
// reads it; empty when it does not verify with the key.
inline QByteArray storePage(const QString &path, const QByteArray &key, quint32 page)
{
    const auto reader = detail::StrovaPageReader::open(path, key, int(tollis::test::storePageSize));
    return reader ? reader->page(page).value_or(QByteArray()) : QByteArray();
}

// Rewrites page `page` of a closed store file as a writer holding the
// store's key would (a faulty writer, a stale page): `edit` changes the
// decrypted page, which is then encrypted and signed again, so that
// SQLCipher takes whatever it now holds as genuine. False when the page
// cannot be read or written.
inline bool rewriteStorePage(const QString &path, const QByteArray &key, quint32 page,
                             const std::function<void(QByteArray &)> &edit)
{
    const auto reader = detail::StrovaPageReader::open(path, key, int(tollis::test::storePageSize));
    std::optional<QByteArray> plain = reader ? reader->page(page) : std::nullopt;
    if (!plain)
        return false;
    edit(*plain);
    const std::optional<QByteArray> sealed = reader->encrypt(page, *plain);
    QFile file(path);
    return sealed && file.open(QIODevice::ReadWrite) && file.seek(qint64(page - 1) * tollis::test::storePageSize)
        && file.write(*sealed) == sealed->size();
}

// Big-endian integers of a decrypted page, as SQLite lays them out.
inline int pageInt16(const QByteArray &page, qsizetype at)
{
    return qFromBigEndian<quint16>(page.constData() + at);
}
inline quint32 pageInt32(const QByteArray &page, qsizetype at)
{
    return qFromBigEndian<quint32>(page.constData() + at);
}
inline void setPageInt16(QByteArray &page, qsizetype at, int value)
{
    qToBigEndian<quint16>(quint16(value), page.data() + at);
}
inline void setPageInt32(QByteArray &page, qsizetype at, quint32 value)
{
    qToBigEndian<quint32>(value, page.data() + at);
}

// The children of a table's interior page (page 2 is the first table's
// root), left to right.
inline QList<quint32> childPages(const QByteArray &interior)
{
    QList<quint32> children;
    const int cells = pageInt16(interior, 3);
    for (int i = 0; i < cells; ++i)
        children << pageInt32(interior, pageInt16(interior, 12 + 2 * i));
    children << pageInt32(interior, 8);
    return children;
}

// The leaves of the table whose root is `root`, left to right.
inline QList<quint32> leafPages(const QString &path, const QByteArray &key, quint32 root)
{
    const QByteArray page = storePage(path, key, root);
    if (page.isEmpty() || page.at(0) != 0x05)
        return page.isEmpty() ? QList<quint32>() : QList<quint32>{root};
    QList<quint32> leaves;
    for (quint32 child : childPages(page))
        leaves << leafPages(path, key, child);
    return leaves;
}

// Records of a few hundred bytes: a handful per page, so that a few dozen
// of them make a tree whose root (page 2, the first table's) is an
// interior page.
inline QString longName(int i)
{
    return QStringLiteral("record %1 ").arg(i, 2, 10, QLatin1Char('0')).leftJustified(200, QLatin1Char('.'));
}

// Fills the store of `c` with one record of 60 000 bytes (on an overflow
// chain), then `count` records of longName(), and closes it; then damages
// it as a faulty writer could: the table's root unreadable, so that no tree
// reaches its leaves, and in every leaf every cell pointer naming one copy
// of the long record's cell, so that all of them share its overflow chain.
// False when a step fails.
inline bool makeSharedCellStore(const StrovaConfiguration &c, int count)
{
    const auto insert = [&](const QString &id, const StrovaValue &name, const StrovaValue &data) {
        return StrovaDatabaseOpener::run(c, [&](StrovaDatabase &db) {
                   const auto error = db.execute(QStringLiteral("INSERT INTO Item (id, name, data) VALUES (?1, ?2, ?3)"),
                                                 {id, name, data});
                   return error ? ResultEntity::databaseFailure(error->description) : ResultEntity::success();
               })
            .result;
    };
    if (!insert(QStringLiteral("long"), std::monostate(), QByteArray(60000, 'x')))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!insert(QStringLiteral("r%1").arg(i), longName(i), std::monostate()))
            return false;
    }
    StrovaDatabaseOpener::closeKeptConnections();

    const QList<quint32> leaves = leafPages(c.filePath, c.encryptionKey, 2);
    const QByteArray first = leaves.isEmpty() ? QByteArray() : storePage(c.filePath, c.encryptionKey, leaves.first());
    if (first.isEmpty())
        return false;
    // The long record is the first cell of the first leaf: its payload
    // size, rowid, the part SQLite keeps on the page, the overflow page.
    const int usable = int(tollis::test::storePageSize) - 48;
    int at = pageInt16(first, 8);
    const int cellAt = at;
    quint64 size = 0;
    while (first[at] & 0x80)
        size = (size << 7) | (first[at++] & 0x7f);
    size = (size << 7) | quint8(first[at++]);
    ++at; // rowid 1
    const qint64 minLocal = qint64(usable - 12) * 32 / 255 - 23;
    const qint64 k = minLocal + (qint64(size) - minLocal) % (usable - 4);
    const qint64 local = k <= usable - 35 ? k : minLocal;
    if (size < 60000)
        return false;
    const QByteArray cell = first.mid(cellAt, at - cellAt + local + 4);

    for (quint32 leaf : leaves) {
        const bool rewritten = rewriteStorePage(c.filePath, c.encryptionKey, leaf, [&](QByteArray &page) {
            const int start = usable - int(cell.size());
            const int pointers = (start - 8) / 2;
            page.replace(start, cell.size(), cell);
            setPageInt16(page, 1, 0); // no free blocks
            setPageInt16(page, 3, pointers);
            setPageInt16(page, 5, start);
            page[7] = 0;
            for (int i = 0; i < pointers; ++i)
                setPageInt16(page, 8 + 2 * i, start);
        });
        if (!rewritten)
            return false;
    }
    return tollis::test::damageStorePage(c.filePath, 2);
}

} // namespace tollis::calendarproviders::test
