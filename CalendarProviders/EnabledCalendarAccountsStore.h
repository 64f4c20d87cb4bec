#pragma once

#include "AccountProviderEnum.h"

#include <QSet>
#include <QString>

namespace tollis::calendarproviders {

// "enabledCalendarAccounts.json" in the container shared with the widget
// ("group.tollis"): the kinds that have an enabled account, which the
// widget reads since it opens no encrypted store. Writes are atomic and
// their errors dropped; reads give the empty set for anything unusable.
class EnabledCalendarAccountsStore
{
public:
    EnabledCalendarAccountsStore() = delete;

    static inline const QString appGroupIdentifier = QStringLiteral("group.tollis");
    static inline const QString fileName = QStringLiteral("enabledCalendarAccounts.json");

    static void save(const QSet<AccountProviderEnum> &kinds);
    [[nodiscard]] static QSet<AccountProviderEnum> load();
    static void clear();

    // Where the file lives; empty when the container is unknown (then
    // nothing is written: there is no shared fallback folder).
    [[nodiscard]] static QString fileURL();
};

} // namespace tollis::calendarproviders
