#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tollis::platform {

namespace {

QString dataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

bool isPlainFolderName(const QString &name)
{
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
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QString Paths::ensuredApplicationSupportDirectory()
{
    const QString path = applicationSupportDirectory();
    return ensureDirectory(path) ? path : QString();
}

} // namespace tollis::platform
