#include "FailureLogger.h"

#include "Secrets.h"

#include <mutex>

namespace tollis::app {

void FailureLogger::log(const std::function<QString()> &message)
{
    log(message, Secrets::isNetworkLoggingEnabled(), stdout);
}

void FailureLogger::log(const std::function<QString()> &message, bool enabled, std::FILE *out)
{
    if (!enabled || !message || !out)
        return;
    QByteArray line = message().toUtf8();
    line.append('\n');
    // One write per line, so lines from several threads never interleave.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), out);
    std::fflush(out);
}

} // namespace tollis::app
