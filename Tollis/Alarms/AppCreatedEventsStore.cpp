/*
 * Keeps the identifiers of events created in the application as one string list in the standard
 * defaults. The two readers go straight to the stored list. insert reads, rebuilds and writes the
 * list under a lock held for the whole process, so inserts made at the same moment don't overwrite
 * each other.
 */
#include "AppCreatedEventsStore.h"

#include "Defaults/Defaults.h"

#include <QSet>

#include <mutex>

namespace tollis::app {

namespace {
// Held only by insert, for its whole read-modify-write; readers never take it.
std::mutex s_writeMutex;
}

bool AppCreatedEventsStore::contains(const QString &identifier)
{
    if (identifier.isEmpty())
        return false;
    return platform::Defaults::standard().stringList(QLatin1String(key), {}).contains(identifier);
}

QSet<QString> AppCreatedEventsStore::identifiers()
{
    const QStringList stored = platform::Defaults::standard().stringList(QLatin1String(key), {});
    QSet<QString> set(stored.cbegin(), stored.cend());
    // Drops an empty string written by anyone else, so this set agrees with contains(""), which is
    // false.
    set.remove(QString());
    return set;
}

void AppCreatedEventsStore::insert(const QString &identifier)
{
    if (identifier.isEmpty())
        return;
    std::lock_guard lock(s_writeMutex);
    const platform::Defaults defaults = platform::Defaults::standard();
    QStringList stored = defaults.stringList(QLatin1String(key), {});
    // Returns without writing, so the stored list, with any duplicates it already holds, stays as
    // it was.
    if (stored.contains(identifier))
        return;
    // Collapses any duplicates already stored before appending; the rebuilt order follows the QSet
    // and is arbitrary.
    const QSet<QString> unique(stored.cbegin(), stored.cend());
    stored = QStringList(unique.cbegin(), unique.cend());
    stored.append(identifier);
    defaults.setStringList(QLatin1String(key), stored);
}

} // namespace tollis::app
