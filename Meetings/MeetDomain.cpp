#include "MeetDomain.h"

namespace tollis::meetings {

std::optional<MeetValidationError> MeetDomain::validate(const MeetEntity &meet)
{
    // QString::trimmed() removes exactly the Unicode separators (Zs, Zl, Zp),
    // tab to carriage return and U+0085; a zero-width space is no blank.
    if (meet.metName.trimmed().isEmpty())
        return MeetValidationError::invalidTitle;
    if (!(meet.metDuration > 0.0))
        return MeetValidationError::invalidTimeRange;
    return std::nullopt;
}

} // namespace tollis::meetings
