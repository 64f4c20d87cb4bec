#pragma once

#include "GoogleSignInError.h"

#include <QString>

#include <optional>

namespace tollis::login {

// Whether somebody is signed in with Google, and a fresh ID token.
class GoogleAuthSession
{
public:
    virtual ~GoogleAuthSession() = default;

    [[nodiscard]] virtual bool isSignedIn() const = 0;
    // The current ID token after a refresh when needed; nothing when nobody
    // is signed in or the user has no ID token. Blocks the calling thread.
    [[nodiscard]] virtual GoogleSignInResult<std::optional<QString>> refreshedIDToken() = 0;
};

} // namespace tollis::login
