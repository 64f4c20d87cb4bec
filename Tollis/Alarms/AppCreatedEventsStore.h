#pragma once

#include <QSet>
#include <QString>

namespace tollis::app {

// The calendar-folder events created in the application, by their
// metOriginalIdentifier, under "appCreatedEventIdentifiers" in the standard
// defaults. The list only grows; its order carries no meaning.
class AppCreatedEventsStore
{
public:
    AppCreatedEventsStore() = delete;

    static constexpr const char *key = "appCreatedEventIdentifiers";

    // False for an empty identifier.
    [[nodiscard]] static bool contains(const QString &identifier);
    // The whole set, read once for many meetings.
    [[nodiscard]] static QSet<QString> identifiers();
    // Ignores an empty identifier; writers in this process take turns, so
    // two inserts at once both land.
    static void insert(const QString &identifier);
};

} // namespace tollis::app
