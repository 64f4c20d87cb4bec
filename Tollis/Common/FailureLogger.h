#pragma once

#include <QString>

#include <cstdio>
#include <functional>

namespace tollis::app {

// Prints the failure of a controller operation ("<Type>.<operation> failed:
// <text>") as one line on the standard output, only while the request-log
// switch is on. The message is built only when it is printed.
class FailureLogger
{
public:
    FailureLogger() = delete;

    static void log(const std::function<QString()> &message);

    // The same with the switch and the stream given, so both sides of the
    // switch can be checked.
    static void log(const std::function<QString()> &message, bool enabled, std::FILE *out);
};

} // namespace tollis::app
