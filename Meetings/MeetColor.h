#pragma once

#include <QString>

namespace tollis::meetings {

// A meeting's display colour as "#RRGGBB" text, kept exactly as given; the
// views turn it back into a colour when they draw.
struct MeetColor
{
    QString hexValue;

    friend bool operator==(const MeetColor &, const MeetColor &) = default;
};

} // namespace tollis::meetings
