/*
 * Keeps a process-wide dark-mode flag and picks the dark or light default colour hex from it.
 * Relaxed atomics suffice because no other data is ordered against this flag.
 */
#include "MeetSystemDesignEnum.h"
#include "SystemAppearance.h"

#include <atomic>

namespace tollis::meetings {

namespace {
std::atomic<bool> s_dark{false};
} // namespace

bool SystemAppearance::isDark()
{
    return s_dark.load(std::memory_order_relaxed);
}

void SystemAppearance::setDark(bool dark)
{
    s_dark.store(dark, std::memory_order_relaxed);
}

QString MeetSystemDesignEnum::defaultColorHex()
{
    return QString::fromLatin1(SystemAppearance::isDark() ? defaultColorHexDark : defaultColorHexLight);
}

} // namespace tollis::meetings
