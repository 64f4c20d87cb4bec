#pragma once

#include "GoogleSignInConfiguration.h"
#include "GoogleSignInError.h"
#include "GoogleSignInUser.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace tollis::login {

class LoopbackRedirectListener;
struct TokenReply;

// Our OAuth 2.0 / OpenID Connect client for installed applications, which
// stands for the Google sign-in client: the interactive sign-in opens the
// authorization page in the system browser and takes the answer on a
// loopback redirect (PKCE S256, a `state` and a `nonce` checked), exchanges
// the code for tokens and reads the profile from the ID token. The refresh
// token is kept in the keychain, so that the next start restores the
// sign-in; the ID token is refreshed when it is near expiry.
//
// One shared instance serves the process (`shared()`); its configuration and
// sign-in state are shared by all callers. Calls block the calling worker
// thread, except `signIn`, which runs on a thread of its own. Safe from any
// thread.
class GoogleSignInClient
{
public:
    GoogleSignInClient();
    ~GoogleSignInClient();
    GoogleSignInClient(const GoogleSignInClient &) = delete;
    GoogleSignInClient &operator=(const GoogleSignInClient &) = delete;

    [[nodiscard]] static GoogleSignInClient &shared();

    // Replaces the configuration; the current sign-in stays as it is.
    void setConfiguration(GoogleSignInConfiguration configuration);
    [[nodiscard]] GoogleSignInConfiguration configuration() const;

    using SignInCompletion = std::function<void(std::optional<GoogleSignInUser>, std::optional<GoogleSignInFailure>)>;
    // Starts the interactive sign-in and returns at once; `completion` is
    // called once, on the sign-in's thread. A sign-in still waiting for its
    // redirect is cancelled first.
    void signIn(SignInCompletion completion);
    // The interactive sign-in on the calling thread.
    [[nodiscard]] GoogleSignInResult<GoogleSignInUser> signInAndWait(std::stop_token stop = {});

    // Whether `url` is the redirect of the sign-in in progress; if so it
    // completes that sign-in.
    bool handle(const QUrl &url);

    // Forgets the current user and the kept refresh token; whether no
    // refresh token is kept afterwards (a keychain that refused the removal
    // keeps it, and the next start would sign the user in again).
    bool signOut();

    // Signs the kept account in again with its refresh token. Nothing kept
    // fails with notSignedIn; a refresh token the server no longer accepts
    // is forgotten.
    GoogleSignInResult<GoogleSignInUser> restorePreviousSignIn();

    // The signed-in user, or nothing.
    [[nodiscard]] std::optional<GoogleSignInUser> currentUser() const;

    // The current user with an ID token that is not near expiry, refreshing
    // it first when needed. A refresh token the server no longer accepts
    // signs the client out.
    [[nodiscard]] GoogleSignInResult<GoogleSignInUser> refreshTokensIfNeeded();

    // How close to its expiry an ID token is refreshed.
    static constexpr int refreshMarginSeconds = 5 * 60;

private:
    struct Session
    {
        GoogleSignInUser user;
        QString refreshToken;
        QString clientID;
    };
    struct Refreshed
    {
        GoogleSignInUser user;
        QString refreshToken;
        bool rotated = false; // the server sent a new refresh token; the old one is spent
    };

    [[nodiscard]] GoogleSignInResult<Refreshed> refreshWith(const GoogleSignInConfiguration &configuration,
                                                            const QString &refreshToken,
                                                            const std::optional<GoogleSignInUser> &previous) const;
    void forgetSession(quint64 generation, const GoogleSignInConfiguration &configuration);

    mutable std::mutex m_mutex; // configuration, session, pending redirect
    // Held around every change of the session together with its keychain
    // write, so a sign-out can never be followed by a late write that signs
    // the next start in again. Taken before m_mutex; readers of the session
    // never wait for the keychain.
    std::mutex m_sessionChangeMutex;
    GoogleSignInConfiguration m_configuration;
    std::optional<Session> m_session;
    quint64 m_generation = 0; // changes with every change of m_session
    std::shared_ptr<LoopbackRedirectListener> m_pendingRedirect;

    std::mutex m_refreshMutex; // one refresh at a time: rotated refresh tokens are single-use

    std::mutex m_signInThreadMutex;
    std::jthread m_signInThread;
};

} // namespace tollis::login
