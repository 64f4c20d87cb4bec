#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tollis::test {

// The page size of the encrypted stores (SQLCipher's default).
inline constexpr qint64 storePageSize = 1024;

// Damages page `page` (from 1) of an encrypted store file as a stray write
// would: bytes in the middle of its encrypted part change, so that the
// page no longer passes its check and SQLite finds it corrupt. False when
// the file could not be written.
inline bool damageStorePage(const QString &path, qint64 page)
{
    QFile file(path);
    const QByteArray garbage(48, '\x5a');
    return file.open(QIODevice::ReadWrite) && file.seek((page - 1) * storePageSize + 300)
        && file.write(garbage) == garbage.size();
}

} // namespace tollis::test
