#pragma once

#include <QLatin1String>

namespace tollis::meetings {

// The application's own calendar, which every backend meeting lies in, and
// the logging category prefix of the meetings code.
class MeetConfigEnum
{
public:
    MeetConfigEnum() = delete;

    static constexpr QLatin1String nativeCalendarName{"Tollis"};
    static constexpr QLatin1String nativeCalendarIdentifier{"tollis-native-calendar"};
    static constexpr QLatin1String loggerSubsystem{"tollis"};
};

} // namespace tollis::meetings
