#include "AtomicFile.h"

#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tollis::platform {

bool AtomicFile::write(const QString &path, const QByteArray &contents)
{
    if (!Paths::ensureDirectory(QFileInfo(path).absolutePath()))
        return false;
    const bool existed = QFile::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!existed)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> AtomicFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace tollis::platform
