#pragma once

#include "EventRequestFields.h"

namespace tollis::meetings {

// The body of POST "/v0/events": written, never read.
struct CreateEventRequestDTO : EventRequestFields
{
    // Title, start, duration in whole minutes (truncated toward zero),
    // no alarm, description, repeat and weekday codes of the meeting.
    // Nothing when the duration cannot be sent (see EventRequestFields).
    [[nodiscard]] static std::optional<CreateEventRequestDTO> from(const MeetEntity &meet);
};

void to_json(nlohmann::json &j, const CreateEventRequestDTO &body);

} // namespace tollis::meetings
