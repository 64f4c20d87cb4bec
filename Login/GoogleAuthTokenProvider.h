#pragma once

#include "GoogleAuthSession.h"

#include <AuthTokenProvider.h>

#include <memory>

namespace tollis::login {

// The bearer token of every backend request: the signed-in Google user's ID
// token, refreshed by the client when it is near expiry. Nothing is cached
// here; every request asks again.
class GoogleAuthTokenProvider final : public networking::AuthTokenProvider
{
public:
    // Over the process's sign-in session; fetches nothing yet.
    GoogleAuthTokenProvider();
    explicit GoogleAuthTokenProvider(std::shared_ptr<GoogleAuthSession> session);

    // The ID token, or why there is none: notSignedIn, missingProfile, or
    // the client's refresh failure.
    [[nodiscard]] GoogleSignInResult<QString> idToken();

    // For the API client: the token, or nothing on any failure. Does not
    // react to `stop`; the client's own limit bounds the wait.
    [[nodiscard]] std::optional<QString> currentIDToken(std::stop_token stop) override;

private:
    std::shared_ptr<GoogleAuthSession> m_session;
};

} // namespace tollis::login
