/*
 * Reads, writes and deletes the enabled-kinds file in the shared app group container, sharing its
 * JSON form with the application-support copy through the detail helpers.
 */
#include "EnabledCalendarAccountsStore.h"

#include "EnabledCalendarKindsFile_p.h"

#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

#include <QFile>

namespace tollis::calendarproviders {

QString EnabledCalendarAccountsStore::fileURL()
{
    const QString container = platform::Paths::appGroupContainer(appGroupIdentifier);
    // An unknown container gives an empty path, and each caller treats that as no file: load
    // returns the empty set, clear does nothing, and writeKinds logs the failure and returns
    // false.
    return container.isEmpty() ? QString() : container + QLatin1Char('/') + fileName;
}

bool EnabledCalendarAccountsStore::save(const QSet<AccountProviderEnum> &kinds)
{
    return detail::writeKinds(fileURL(), kinds);
}

QSet<AccountProviderEnum> EnabledCalendarAccountsStore::load()
{
    const QString path = fileURL();
    if (path.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = platform::AtomicFile::read(path);
    return bytes ? detail::decodeKinds(*bytes) : QSet<AccountProviderEnum>();
}

void EnabledCalendarAccountsStore::clear()
{
    const QString path = fileURL();
    if (!path.isEmpty())
        QFile::remove(path);
}

} // namespace tollis::calendarproviders
