#include "LiveGoogleSignInPerforming.h"

#include "GoogleSignInClient.h"

namespace tollis::login {

LiveGoogleSignInPerforming::LiveGoogleSignInPerforming()
    : m_client(&GoogleSignInClient::shared())
{
}

LiveGoogleSignInPerforming::LiveGoogleSignInPerforming(GoogleSignInClient &client)
    : m_client(&client)
{
}

void LiveGoogleSignInPerforming::signIn(QWindow *, SignInCompletion completion)
{
    m_client->signIn([completion = std::move(completion)](std::optional<GoogleSignInUser> user,
                                                          std::optional<GoogleSignInFailure> error) {
        std::shared_ptr<const GoogleUserRepresentable> signedIn;
        if (user)
            signedIn = std::make_shared<const GoogleSignInUser>(std::move(*user));
        completion(std::move(signedIn), std::move(error));
    });
}

bool LiveGoogleSignInPerforming::handle(const QUrl &url)
{
    return m_client->handle(url);
}

bool LiveGoogleSignInPerforming::signOut()
{
    return m_client->signOut();
}

void LiveGoogleSignInPerforming::restorePreviousSignIn()
{
    // Nobody signed in before, a refused refresh token, no network: the
    // client stays signed out, and there is nothing the caller could do.
    (void)m_client->restorePreviousSignIn();
}

} // namespace tollis::login
