/*
 * Gives each backend request a bearer token by asking the GoogleAuthSession anew every time: first
 * whether anyone is signed in, then for a refreshed ID token. A missing sign-in or a missing token
 * becomes a repository error, and currentIDToken turns every failure into nothing.
 */
#include "GoogleAuthTokenProvider.h"

#include "LiveGoogleAuthSession.h"

namespace tollis::login {

GoogleAuthTokenProvider::GoogleAuthTokenProvider()
    : m_session(std::make_shared<LiveGoogleAuthSession>())
{
}

GoogleAuthTokenProvider::GoogleAuthTokenProvider(std::shared_ptr<GoogleAuthSession> session)
    : m_session(std::move(session))
{
}

GoogleSignInResult<QString> GoogleAuthTokenProvider::idToken()
{
    if (!m_session->isSignedIn())
        return GoogleSignInRepositoryError::notSignedIn;
    auto token = m_session->refreshedIDToken();
    if (!token.ok())
        return token.error();
    // A successful refresh that yields no ID token is reported as missingProfile, not as success
    // with an empty text.
    if (!token.value())
        return GoogleSignInRepositoryError::missingProfile;
    return *token.value();
}

std::optional<QString> GoogleAuthTokenProvider::currentIDToken(std::stop_token)
{
    auto token = idToken();
    if (!token.ok())
        return std::nullopt;
    return std::move(token).value();
}

} // namespace tollis::login
