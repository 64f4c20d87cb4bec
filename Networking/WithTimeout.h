#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>

namespace tollis::networking {

// The deadline came before the operation's outcome. Carries nothing: callers
// recognise it by its type and word it themselves.
struct TimeoutError
{
    friend bool operator==(const TimeoutError &, const TimeoutError &) = default;
};

// The caller asked the wait to stop before either racer finished.
struct CancellationError
{
    friend bool operator==(const CancellationError &, const CancellationError &) = default;
};

// The outcome of withTimeout: the operation's value (which carries the
// operation's own failure, if its type has one), TimeoutError or
// CancellationError.
template<typename T>
using TimeLimited = std::variant<T, TimeoutError, CancellationError>;

namespace detail {

// The wait of a limit in seconds: nothing (wait without end) when the limit
// is not finite or does not fit, zero for a negative limit.
[[nodiscard]] std::optional<std::chrono::nanoseconds> timeLimit(double seconds);

} // namespace detail

// Runs `operation(stop)` on a thread of its own against a deadline of
// `seconds`. The first outcome wins; the loser is asked to stop (the
// operation through its stop_token); the call returns only once the
// operation has ended, so an operation that ignores its stop request delays
// a TimeoutError until it returns. `callerStop` lets the caller give up the
// wait, which then ends with CancellationError unless the operation finished
// first.
//
// An exception the operation throws is its own failure: it is rethrown,
// unchanged, on the calling thread.
template<typename Operation>
[[nodiscard]] auto withTimeout(double seconds, Operation operation, std::stop_token callerStop = {})
    -> TimeLimited<std::invoke_result_t<Operation &, std::stop_token>>
{
    using T = std::invoke_result_t<Operation &, std::stop_token>;
    static_assert(std::is_move_constructible_v<T>, "the result is handed from the operation's thread to the caller");

    struct Race
    {
        std::mutex mutex;
        std::condition_variable_any changed;
        std::optional<T> value;
        std::exception_ptr error;
        bool finished = false;
    };
    auto race = std::make_shared<Race>();

    std::jthread worker([race, op = std::move(operation)](std::stop_token stop) mutable {
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(op(stop));
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(race->mutex);
            race->value = std::move(value);
            race->error = error;
            race->finished = true;
        }
        race->changed.notify_all();
    });

    enum class Winner { value, deadline, caller };
    Winner winner = Winner::value;
    {
        std::unique_lock lock(race->mutex);
        const auto finished = [&] { return race->finished; };
        const auto limit = detail::timeLimit(seconds);
        bool done = false;
        if (limit) {
            // A limit too far ahead for the clock waits without end.
            const auto now = std::chrono::steady_clock::now();
            const auto room = std::chrono::steady_clock::time_point::max() - now;
            if (*limit < room)
                done = race->changed.wait_until(lock, callerStop, now + *limit, finished);
            else
                done = race->changed.wait(lock, callerStop, finished);
        } else {
            done = race->changed.wait(lock, callerStop, finished);
        }
        if (!done)
            winner = callerStop.stop_requested() ? Winner::caller : Winner::deadline;
    }

    // Ask the loser to stop and wait for it: nothing outlives the call.
    worker.request_stop();
    worker.join();

    switch (winner) {
    case Winner::deadline:
        return TimeoutError{};
    case Winner::caller:
        return CancellationError{};
    case Winner::value:
        break;
    }
    if (race->error)
        std::rethrow_exception(race->error);
    return std::move(*race->value);
}

} // namespace tollis::networking
