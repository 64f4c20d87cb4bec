/*
 * Copies a sound from the freedesktop theme folder to a destination through a uniquely named
 * partial file renamed into place, and does no copying when the destination already exists.
 */
#include "SystemSounds.h"

#include "Paths/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

namespace tollis::platform {

QString SystemSounds::themeDirectory()
{
    return QStringLiteral("/usr/share/sounds/freedesktop/stereo");
}

bool SystemSounds::installCopy(const QString &sourceFileName, const QString &destinationPath)
{
    // A name with a slash or a leading dot is refused, so the source always stays directly inside
    // the theme folder and is never a hidden file, "." or "..".
    if (sourceFileName.isEmpty() || sourceFileName.contains(QLatin1Char('/')) || sourceFileName.startsWith(QLatin1Char('.')))
        return false;
    if (QFileInfo::exists(destinationPath))
        return true;
    if (!Paths::ensureDirectory(QFileInfo(destinationPath).path()))
        return false;
    const QString partial =
        destinationPath + QStringLiteral(".part-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QFile::copy(themeDirectory() + QLatin1Char('/') + sourceFileName, partial))
        return false;
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(destinationPath).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace tollis::platform
