#include "EnabledCalendarProvidersStore.h"

#include "EnabledCalendarKindsFile_p.h"

#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

namespace tollis::calendarproviders {

QString EnabledCalendarProvidersStore::fileURL()
{
    const QString folder = platform::Paths::applicationSupportDirectory();
    platform::Paths::ensureDirectory(folder); // a failure shows as a failed write or read
    return folder + QLatin1Char('/') + fileName;
}

bool EnabledCalendarProvidersStore::save(const QSet<AccountProviderEnum> &kinds)
{
    // Files written here carry no download mark, so there is none to clear.
    return detail::writeKinds(fileURL(), kinds);
}

QSet<AccountProviderEnum> EnabledCalendarProvidersStore::load()
{
    const std::optional<QByteArray> bytes = platform::AtomicFile::read(fileURL());
    return bytes ? detail::decodeKinds(*bytes) : QSet<AccountProviderEnum>();
}

} // namespace tollis::calendarproviders
