#pragma once

#include "GoogleSignInPerforming.h"

namespace tollis::login {

class GoogleSignInClient;

// The sign-in calls made on the process's sign-in client (or, in tests, on
// the given one).
class LiveGoogleSignInPerforming final : public GoogleSignInPerforming
{
public:
    LiveGoogleSignInPerforming();
    explicit LiveGoogleSignInPerforming(GoogleSignInClient &client);

    void signIn(QWindow *presentingContext, SignInCompletion completion) override;
    bool handle(const QUrl &url) override;
    bool signOut() override;
    void restorePreviousSignIn() override;

private:
    GoogleSignInClient *m_client = nullptr;
};

} // namespace tollis::login
