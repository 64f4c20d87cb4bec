#pragma once

#include "EisenhowerTagEnum.h"

#include <optional>

namespace tollis::tasks {

// The backend's names of the quadrants; the application's raw values never
// go on the wire.
class EisenhowerTagRemoteMapper
{
public:
    EisenhowerTagRemoteMapper() = delete;

    [[nodiscard]] static std::optional<QString> toRemote(const std::optional<EisenhowerTagEnum> &tag);
    // Exactly one of the four wire names; anything else is no quadrant.
    [[nodiscard]] static std::optional<EisenhowerTagEnum> toLocal(const std::optional<QString> &wireName);
};

} // namespace tollis::tasks
