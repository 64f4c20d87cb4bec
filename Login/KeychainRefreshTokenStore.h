#pragma once

#include "RefreshTokenStore.h"

#include <memory>

namespace tollis::login {

// Keeps the refresh token as a keychain item of the service
// "Login.GoogleSignIn" whose account is the OAuth client identifier.
class KeychainRefreshTokenStore final : public RefreshTokenStore
{
public:
    static inline const QString service = QStringLiteral("Login.GoogleSignIn");

    [[nodiscard]] Loaded load(const QString &clientID) override;
    bool save(const QString &clientID, const QString &refreshToken) override;
    bool remove(const QString &clientID) override;
};

// The store the sign-in client uses unless its configuration names another.
[[nodiscard]] std::shared_ptr<RefreshTokenStore> defaultRefreshTokenStore();

} // namespace tollis::login
