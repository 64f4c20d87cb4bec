#pragma once

namespace tollis::meetings {

// Whether the application currently shows its dark appearance. The library
// has no GUI of its own: the application (and the widget) set the flag from
// their palette at start and on every palette change, on the main thread;
// any thread may read it. Without an application the answer is false.
class SystemAppearance
{
public:
    SystemAppearance() = delete;

    [[nodiscard]] static bool isDark();
    static void setDark(bool dark);
};

} // namespace tollis::meetings
