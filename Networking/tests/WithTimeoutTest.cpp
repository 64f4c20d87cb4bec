#include "WithTimeout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

using namespace tollis::networking;

namespace {

// Waits until its stop is requested (it reacts to the request), then
// reports that it was stopped.
struct StoppableWait
{
    std::atomic<bool> *ended;
    std::string operator()(std::stop_token stop) const
    {
        std::mutex mutex;
        std::condition_variable_any never;
        std::unique_lock lock(mutex);
        never.wait(lock, stop, [] { return false; });
        *ended = true;
        return "stopped";
    }
};

struct OperationFailed : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// A limit that a test never reaches: if the call waited for it, the test
// would run into its own time-out instead of passing.
constexpr double unreachable = 3600;

TEST(WithTimeoutTest, TheOperationsOutcomeWinsWhenItComesFirst)
{
    const auto value = withTimeout(unreachable, [](std::stop_token) { return 42; });
    ASSERT_TRUE(std::holds_alternative<int>(value));
    EXPECT_EQ(std::get<int>(value), 42);

    // An operation's own failure comes back unchanged, not as a time-out:
    // as a value of its result type, and as its exception.
    using Outcome = std::variant<int, std::string>;
    const auto failed = withTimeout(unreachable, [](std::stop_token) { return Outcome(std::string("no token")); });
    ASSERT_TRUE(std::holds_alternative<Outcome>(failed));
    EXPECT_EQ(std::get<Outcome>(failed), Outcome(std::string("no token")));

    try {
        (void)withTimeout(unreachable, [](std::stop_token) -> int { throw OperationFailed("refused"); });
        FAIL() << "the operation's exception was lost";
    } catch (const OperationFailed &error) {
        EXPECT_STREQ(error.what(), "refused");
    }
}

TEST(WithTimeoutTest, TheDeadlineStopsTheOperationAndWaitsForIt)
{
    // Limits that are over at once: zero, and negative ones truncated to zero.
    for (const double seconds : {0.05, 0.0, -0.5, -3.0, std::nan("")}) {
        SCOPED_TRACE(seconds);
        std::atomic<bool> ended = false;
        const auto outcome = withTimeout(seconds, StoppableWait{&ended});
        EXPECT_TRUE(std::holds_alternative<TimeoutError>(outcome));
        // The loser was asked to stop, and the call waited for it to end.
        EXPECT_TRUE(ended);
    }
}

TEST(WithTimeoutTest, AnOperationThatIgnoresItsStopDelaysTheTimeOut)
{
    std::atomic<bool> stopRequested = false;
    std::atomic<bool> ended = false;
    const auto outcome = withTimeout(0.01, [&](std::stop_token stop) {
        // Work that carries on after the stop request, and then even
        // produces a value: it is late, so it is discarded.
        while (!stop.stop_requested())
            std::this_thread::yield();
        stopRequested = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ended = true;
        return 7;
    });
    EXPECT_TRUE(std::holds_alternative<TimeoutError>(outcome));
    EXPECT_TRUE(stopRequested);
    EXPECT_TRUE(ended);
}

TEST(WithTimeoutTest, TheCallerCanGiveUpTheWait)
{
    std::stop_source caller;
    caller.request_stop();
    std::atomic<bool> ended = false;
    const auto outcome = withTimeout(unreachable, StoppableWait{&ended}, caller.get_token());
    EXPECT_TRUE(std::holds_alternative<CancellationError>(outcome));
    EXPECT_TRUE(ended);
}

TEST(WithTimeoutTest, LimitsBecomeWholeNanoseconds)
{
    struct Case
    {
        double seconds;
        std::optional<std::chrono::nanoseconds> limit;
    };
    const Case cases[] = {
        {15, std::chrono::seconds(15)},
        {1.5, std::chrono::nanoseconds(1'500'000'000)},
        {1e-10, std::chrono::nanoseconds(0)},
        {-0.9, std::chrono::nanoseconds(0)},
        {-1, std::chrono::nanoseconds(0)},
        {-std::numeric_limits<double>::infinity(), std::chrono::nanoseconds(0)},
        {std::nan(""), std::chrono::nanoseconds(0)},
        // Beyond what the clock can hold: no end.
        {1e12, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(detail::timeLimit(c.seconds), c.limit);
    }
}

} // namespace
