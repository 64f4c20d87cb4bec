#pragma once

#include <QString>

#include <optional>

namespace tollis::login {

// Where the sign-in client keeps the refresh token between runs, one per
// OAuth client identifier. Implementations keep it only in a secret store.
class RefreshTokenStore
{
public:
    virtual ~RefreshTokenStore() = default;

    struct Loaded
    {
        bool ok = false;              // false: the store could not be read
        std::optional<QString> token; // nothing kept
        QString error;                // why it could not be read (no secret in it)
    };

    [[nodiscard]] virtual Loaded load(const QString &clientID) = 0;
    // Whether the token was kept.
    virtual bool save(const QString &clientID, const QString &refreshToken) = 0;
    // Whether nothing is kept afterwards.
    virtual bool remove(const QString &clientID) = 0;
};

} // namespace tollis::login
