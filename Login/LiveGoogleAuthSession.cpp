/*
 * Answers session questions by asking a GoogleSignInClient, the process-wide shared one by
 * default.
 */
#include "LiveGoogleAuthSession.h"

#include "GoogleSignInClient.h"

namespace tollis::login {

LiveGoogleAuthSession::LiveGoogleAuthSession()
    : m_client(&GoogleSignInClient::shared())
{
}

LiveGoogleAuthSession::LiveGoogleAuthSession(GoogleSignInClient &client)
    : m_client(&client)
{
}

bool LiveGoogleAuthSession::isSignedIn() const
{
    return m_client->currentUser().has_value();
}

GoogleSignInResult<std::optional<QString>> LiveGoogleAuthSession::refreshedIDToken()
{
    // Being signed out is not an error: the result succeeds but holds no token, and no refresh is
    // attempted.
    if (!m_client->currentUser())
        return std::optional<QString>();
    auto refreshed = m_client->refreshTokensIfNeeded();
    if (!refreshed.ok())
        return refreshed.error();
    return refreshed.value().idToken;
}

} // namespace tollis::login
