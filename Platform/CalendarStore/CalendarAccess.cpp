/*
 * Decides whether the calendar root folder can be used, and creates it on request. `status` looks
 * at the folder afresh on every call. A missing folder is not determined. A directory this process
 * can read, write and enter has full access. Anything else is denied, including a plain file or a
 * dangling symbolic link. `requestFullAccess` builds on `status`: it creates a missing root, then
 * asks `status` again.
 */
#include "CalendarAccess.h"

#include "Paths/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tollis::platform {

QString CalendarAccess::defaultRootPath()
{
    const QString configured = qEnvironmentVariable("TOLLIS_CALENDAR_HOME");
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/calendars");
}

CalendarAuthorizationStatus CalendarAccess::status(const QString &rootPath)
{
    const QFileInfo root(rootPath.isEmpty() ? defaultRootPath() : rootPath);
    // A dangling symbolic link has exists() false but isSymLink() true, so it counts as present:
    // it falls through to denied and is never created over.
    if (!root.exists() && !root.isSymLink())
        return CalendarAuthorizationStatus::notDetermined;
    if (root.isDir() && root.isReadable() && root.isWritable() && root.isExecutable())
        return CalendarAuthorizationStatus::fullAccess;
    return CalendarAuthorizationStatus::denied;
}

CalendarAccessRequest CalendarAccess::requestFullAccess(const QString &rootPath)
{
    const QString root = rootPath.isEmpty() ? defaultRootPath() : rootPath;
    CalendarAccessRequest answer;
    switch (status(root)) {
    case CalendarAuthorizationStatus::fullAccess:
        answer.granted = true;
        return answer;
    case CalendarAuthorizationStatus::notDetermined:
        if (!Paths::ensureDirectory(root)) {
            answer.error = QStringLiteral("The calendar folder %1 could not be created").arg(root);
            return answer;
        }
        // Creating the folder is not enough to grant. The second look decides, so a folder made
        // without the needed permissions answers not granted, with no error.
        answer.granted = status(root) == CalendarAuthorizationStatus::fullAccess;
        return answer;
    // Denied, and any other status, answers not granted with no error.
    default:
        return answer;
    }
}

} // namespace tollis::platform
