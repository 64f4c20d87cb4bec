/*
 * Forks a child that lowers its own file-size limit and runs the body, while the parent polls
 * waitpid through the event loop until the child ends or the timeout passes.
 */
#include "FileSizeLimit.h"

#include "TestEnvironment.h"

#include <csignal>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tollis::test {

int runWithFileSizeLimit(qint64 limitBytes, const std::function<int()> &body, int timeoutMs)
{
    // Flushing before fork keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(limitBytes), rlim_t(limitBytes)};
        // 125 is returned when the limit could not be set.
        int status = 125;
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0)
            status = body();
        std::fflush(nullptr);
        // No exit handlers: they belong to the test process.
        ::_exit(status);
    }
    int status = 0;
    const bool ended = waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, timeoutMs);
    // A child past the timeout is killed and then reaped, so no zombie is left.
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace tollis::test
