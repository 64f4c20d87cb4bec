#include "UserSettingsController.h"

#include "FailureLogger.h"

namespace tollis::app {

using calendarproviders::ResultEntity;

namespace {

UserSettingsController::Log orFailureLogger(UserSettingsController::Log log)
{
    if (log)
        return log;
    return [](const std::function<QString()> &message) { FailureLogger::log(message); };
}

} // namespace

UserSettingsController::UserSettingsController(login::LoginApplication application, Log log)
    : m_application(std::move(application))
    , m_log(orFailureLogger(std::move(log)))
{
}

UserSettingsController::CurrentUser UserSettingsController::getUser() const
{
    const ResultEntity stored = m_application.get();
    CurrentUser current;
    if (const std::optional<login::UserEntity> user = stored.dataAs<login::UserEntity>())
        current.user = *user;
    current.exists = stored.result;
    return current;
}

bool UserSettingsController::save(const login::UserEntity &user) const
{
    const ResultEntity saved = m_application.save(user);
    if (!saved.result)
        m_log([saved] { return QStringLiteral("UserSettingsController.save failed: ") + failureReason(saved); });
    return saved.result;
}

UserSettingsController::LogoutOutcome UserSettingsController::logout() const
{
    // The use case names a kept Google sign-in in the infrastructure slot
    // and a user it could not delete in the database slot.
    const ResultEntity loggedOut = m_application.logout();
    LogoutOutcome outcome;
    if (loggedOut.result)
        return outcome;
    outcome.signedOutOfGoogle = !loggedOut.infrastructureMessage.has_value();
    // A failure that names only the kept sign-in left no user behind.
    outcome.userRemoved = !outcome.signedOutOfGoogle && !loggedOut.databaseMessage.has_value();
    return outcome;
}

QString UserSettingsController::failureReason(const ResultEntity &result)
{
    return result.failureText();
}

} // namespace tollis::app
