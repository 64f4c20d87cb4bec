/*
 * Wraps a single support send. The use case's result flag is returned unchanged, and a failure's
 * reason from UserSettingsController::failureReason goes to the given log, or to FailureLogger
 * when none was given.
 */
#include "SupportController.h"

#include "FailureLogger.h"

namespace tollis::app {

SupportController::SupportController(login::SupportApplication application, Log log)
    : m_application(std::move(application))
    , m_log(std::move(log))
{
    if (!m_log)
        m_log = [](const std::function<QString()> &message) { FailureLogger::log(message); };
}

bool SupportController::sendMessage(const QString &message) const
{
    const calendarproviders::ResultEntity sent = m_application.sendMessage(message);
    if (!sent.result) {
        // The line is passed as a closure over a copy of the result, so the text is only built if
        // the log calls it.
        m_log([sent] {
            return QStringLiteral("SupportController.sendMessage failed: ") + UserSettingsController::failureReason(sent);
        });
    }
    return sent.result;
}

} // namespace tollis::app
