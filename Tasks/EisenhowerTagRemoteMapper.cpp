/*
 * Translates between the quadrant enum and the backend's quadrant names through one four-row
 * table, read in both directions by a linear scan. An absent input yields no value in either
 * direction, as does a value that is not in the table.
 */
#include "EisenhowerTagRemoteMapper.h"

#include <array>
#include <utility>

namespace tollis::tasks {

namespace {
// Each quadrant appears once and each name once, which keeps the two scans inverse to each other.
constexpr std::array<std::pair<EisenhowerTagEnum, const char *>, 4> wireNames{{
    {EisenhowerTagEnum::doIt, "urgent_important"},
    {EisenhowerTagEnum::planning, "not_urgent_important"},
    {EisenhowerTagEnum::delegate, "urgent_not_important"},
    {EisenhowerTagEnum::delete_, "not_urgent_not_important"},
}};
} // namespace

std::optional<QString> EisenhowerTagRemoteMapper::toRemote(const std::optional<EisenhowerTagEnum> &tag)
{
    if (!tag)
        return std::nullopt;
    for (const auto &[quadrant, name] : wireNames) {
        if (quadrant == *tag)
            return QString::fromLatin1(name);
    }
    return std::nullopt;
}

std::optional<EisenhowerTagEnum> EisenhowerTagRemoteMapper::toLocal(const std::optional<QString> &wireName)
{
    if (!wireName)
        return std::nullopt;
    for (const auto &[quadrant, name] : wireNames) {
        if (*wireName == QLatin1String(name))
            return quadrant;
    }
    return std::nullopt;
}

} // namespace tollis::tasks
