#pragma once

#include <Defaults/Defaults.h>

#include <QString>

#include <optional>

namespace tollis::app {

// The calendar that receives new events, kept in the standard defaults as
// the calendar's identifier in the calendar folder.
class DefaultCalendarStore
{
public:
    DefaultCalendarStore() = delete;

    static inline const QString key = QStringLiteral("defaultCalendarIdentifier");

    // The stored identifier, or nothing when none is stored.
    [[nodiscard]] static std::optional<QString> load(const platform::Defaults &defaults = platform::Defaults::standard());

    // Stores the identifier, or removes the key when there is none. A failed
    // write goes unnoticed; the next load tells.
    static void save(const std::optional<QString> &identifier,
                     const platform::Defaults &defaults = platform::Defaults::standard());
};

} // namespace tollis::app
