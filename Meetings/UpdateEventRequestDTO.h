#pragma once

#include "EventRequestFields.h"

namespace tollis::meetings {

// The body of PUT "/v0/events/<id>": the same seven fields as the create body.
struct UpdateEventRequestDTO : EventRequestFields
{
    [[nodiscard]] static std::optional<UpdateEventRequestDTO> from(const MeetEntity &meet);
};

void to_json(nlohmann::json &j, const UpdateEventRequestDTO &body);

} // namespace tollis::meetings
