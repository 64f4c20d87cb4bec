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

// How long a wait for a condition may last before the test gives up. It
// only bounds a wait that would otherwise hang, so it is generous: a loaded
// machine may take long to get there, and a condition that holds ends the
// wait at once.
inline constexpr int waitLimitMs = 20000;

// Processes the Qt event loop until `condition` holds or `timeoutMs` runs out;
// returns whether the condition held. Tests use it instead of sleeping.
template<typename Condition>
bool waitUntil(Condition condition, int timeoutMs = waitLimitMs);

// Waits until every task on Qt's shared worker pool has ended but `held`
// (the ones the test holds at a gate), and what the ended ones handed back
// to this thread has run. A check that something did not happen comes after
// it: work already set off has then had its chance to do it.
bool waitUntilWorkersIdle(int held = 0, int timeoutMs = waitLimitMs);

// Runs the event loop until everything posted or fallen due before the
// call has run: timers fire in the order they fall due, so a zero-interval
// timer started now fires after every timer due by now (a zero-interval
// one started earlier too). A check that a timer or queued call did not do
// something comes after it.
bool waitUntilDueEventsRan(int timeoutMs = waitLimitMs);

// Processes what is pending, then sleeps until the next event arrives, for
// at most `atMostMs` (a busy wait would take the cores a loaded machine
// needs for the work being waited for).
void waitForEvents(int atMostMs);
[[nodiscard]] qint64 monotonicMs();

template<typename Condition>
bool waitUntil(Condition condition, int timeoutMs)
{
    const qint64 deadline = monotonicMs() + timeoutMs;
    while (!condition()) {
        if (monotonicMs() >= deadline)
            return false;
        waitForEvents(5);
    }
    return true;
}

} // namespace tollis::test
