#pragma once

#include "AccountProviderEnum.h"

#include <QSet>
#include <QString>

namespace tollis::calendarproviders {

// "enabledCalendarProviders.json" in the application-support folder: the
// same content as the widget's file, written by the application shell.
// Writes are atomic; a failed one is logged and leaves the old file. Reads
// give the empty set for anything unusable.
class EnabledCalendarProvidersStore
{
public:
    EnabledCalendarProvidersStore() = delete;

    static inline const QString fileName = QStringLiteral("enabledCalendarProviders.json");

    // Creates the application-support folder when it is missing. Whether
    // the file now holds `kinds`.
    static bool save(const QSet<AccountProviderEnum> &kinds);
    [[nodiscard]] static QSet<AccountProviderEnum> load();

    // Where the file lives; computing it creates the folder.
    [[nodiscard]] static QString fileURL();
};

} // namespace tollis::calendarproviders
