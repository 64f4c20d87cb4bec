#pragma once

#include "MeetEntity.h"

#include <optional>

namespace tollis::meetings {

enum class MeetValidationError { invalidTitle, invalidTimeRange };

// The rules a meeting must meet before it is written.
class MeetDomain
{
public:
    MeetDomain() = delete;

    // invalidTitle when the name is empty once Unicode white space and line
    // breaks are trimmed from both ends; else invalidTimeRange unless the
    // duration is greater than zero (NaN fails); else nothing. The meeting
    // itself is not changed: a valid title keeps its blanks.
    [[nodiscard]] static std::optional<MeetValidationError> validate(const MeetEntity &meet);
};

} // namespace tollis::meetings
