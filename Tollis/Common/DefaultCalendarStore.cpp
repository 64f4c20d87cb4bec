/*
 * Reads and writes the default-calendar identifier under one key of the given defaults; saving
 * nothing removes the key instead of storing an empty string.
 */
#include "DefaultCalendarStore.h"

namespace tollis::app {

std::optional<QString> DefaultCalendarStore::load(const platform::Defaults &defaults)
{
    return defaults.string(key);
}

void DefaultCalendarStore::save(const std::optional<QString> &identifier, const platform::Defaults &defaults)
{
    if (identifier)
        defaults.setString(key, *identifier);
    else
        defaults.remove(key);
}

} // namespace tollis::app
