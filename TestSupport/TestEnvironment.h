#pragma once

#include <QString>

namespace tollis::test {

// The per-test home: a fresh temporary folder that XDG_DATA_HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME and TOLLIS_CALENDAR_HOME point into.
// It is removed when the test ends.
[[nodiscard]] QString testHome();

// The folders the current test's environment points at.
[[nodiscard]] QString dataHome();
[[nodiscard]] QString configHome();
[[nodiscard]] QString calendarHome();

// Processes the Qt event loop until `condition` holds or `timeoutMs` runs out;
// returns whether the condition held. Tests use it instead of sleeping.
template<typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 5000);

void processEventsFor(int milliseconds);
[[nodiscard]] qint64 monotonicMs();

template<typename Condition>
bool waitUntil(Condition condition, int timeoutMs)
{
    const qint64 deadline = monotonicMs() + timeoutMs;
    while (!condition()) {
        if (monotonicMs() >= deadline)
            return false;
        processEventsFor(5);
    }
    return true;
}

} // namespace tollis::test
