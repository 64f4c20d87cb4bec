/*
 * Builds the application's folder paths under the user's generic data location from QStandardPaths
 * and creates folders on demand. appGroupContainer refuses identifiers that could point outside
 * the data folder, and folderIdentity reads a folder's device and inode numbers.
 */
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace tollis::platform {

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool isPlainFolderName(const QString &name)
{
    // Rejecting "." and "..", slashes and NUL keeps the identifier to one folder directly below
    // the data home; for example, "a/b" gives an empty path.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

} // namespace

QString Paths::applicationSupportDirectory()
{
    return dataHome() + QStringLiteral("/Tollis");
}

QString Paths::appGroupContainer(const QString &identifier)
{
    if (!isPlainFolderName(identifier))
        return {};
    return dataHome() + QLatin1Char('/') + identifier;
}

QString Paths::temporaryDirectory()
{
    return QDir::tempPath();
}

bool Paths::ensureDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    QDir dir(path);
    if (dir.exists())
        return true;
    if (!QDir().mkpath(path))
        return false;
    // Only the last folder gets owner-only permissions; parent folders made by mkpath keep the
    // default mode, and a failure to set the permissions is not reported.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QString Paths::ensuredApplicationSupportDirectory()
{
    const QString path = applicationSupportDirectory();
    return ensureDirectory(path) ? path : QString();
}

std::optional<FolderIdentity> Paths::folderIdentity(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return FolderIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace tollis::platform
