#pragma once

#include "AccountProviderEnum.h"

#include <QSet>
#include <QString>

namespace tollis::calendarproviders {

// "enabledCalendarAccounts.json" in the container shared with the widget
// ("group.tollis"): the kinds that have an enabled account, which the
// widget reads since it opens no encrypted store. Writes are atomic; a
// failed one is logged and leaves the old file. Reads give the empty set for
// anything unusable.
class EnabledCalendarAccountsStore
{
public:
    EnabledCalendarAccountsStore() = delete;

    static inline const QString appGroupIdentifier = QStringLiteral("group.tollis");
    static inline const QString fileName = QStringLiteral("enabledCalendarAccounts.json");

    // Whether the file now holds `kinds`.
    static bool save(const QSet<AccountProviderEnum> &kinds);
    [[nodiscard]] static QSet<AccountProviderEnum> load();
    static void clear();

    // Where the file lives; empty when the container is unknown (then
    // nothing is written: there is no shared fallback folder).
    [[nodiscard]] static QString fileURL();
};

} // namespace tollis::calendarproviders
