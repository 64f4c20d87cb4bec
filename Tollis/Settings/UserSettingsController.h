#pragma once

#include <LoginApplication.h>
#include <ResultEntity.h>
#include <UserEntity.h>

#include <QString>

#include <functional>

namespace tollis::app {

// The profile chip's way to the account use cases: reads, saves and logs
// out the current user through a LoginApplication it holds a copy of, and
// turns each ResultEntity into a flag. A failed save writes one line
// "UserSettingsController.save failed: <reason>" through the failure log.
// Built for one operation and dropped; never shows anything. save() and
// logout() block on the user store (and the backend for a Google account):
// run them on the worker pool.
class UserSettingsController
{
public:
    // The failure log; FailureLogger::log unless a test listens itself.
    using Log = std::function<void(const std::function<QString()> &message)>;

    explicit UserSettingsController(login::LoginApplication application, Log log = {});

    struct CurrentUser
    {
        // The stored user, or a new empty user (a fresh identifier on every
        // call) when none is stored or it cannot be read.
        login::UserEntity user;
        // Whether the store answered with success.
        bool exists = false;
    };
    [[nodiscard]] CurrentUser getUser() const;

    // Validates and stores the profile (through the backend for a Google
    // account when one is configured); whether it was stored.
    [[nodiscard]] bool save(const login::UserEntity &user) const;

    // What a logout left behind. Both steps always run.
    struct LogoutOutcome
    {
        bool signedOutOfGoogle = true;
        bool userRemoved = true;
        [[nodiscard]] bool succeeded() const { return signedOutOfGoogle && userRemoved; }
    };
    // Signs out of Google (when configured) and deletes the stored user.
    // Logs nothing.
    [[nodiscard]] LogoutOutcome logout() const;

    // The text a failure is logged with: the first present of the domain,
    // database, infrastructure, application and controller messages (a
    // present empty text included), else the plain message.
    [[nodiscard]] static QString failureReason(const calendarproviders::ResultEntity &result);

private:
    login::LoginApplication m_application;
    Log m_log;
};

} // namespace tollis::app
