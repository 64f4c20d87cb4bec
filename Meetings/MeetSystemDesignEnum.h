#pragma once

#include <QString>

namespace tollis::meetings {

// The default meeting colour of the appearance in force.
class MeetSystemDesignEnum
{
public:
    MeetSystemDesignEnum() = delete;

    // "#4FA8AC" while the appearance is dark, else "#5CC2C6"; read anew on
    // every call.
    [[nodiscard]] static QString defaultColorHex();

    static constexpr const char *defaultColorHexLight = "#5CC2C6";
    static constexpr const char *defaultColorHexDark = "#4FA8AC";
};

} // namespace tollis::meetings
