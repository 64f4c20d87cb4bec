#pragma once

#include "GoogleAuthSession.h"

namespace tollis::login {

class GoogleSignInClient;

// The session of the process's sign-in client (or, in tests, of the given one).
class LiveGoogleAuthSession final : public GoogleAuthSession
{
public:
    LiveGoogleAuthSession();
    explicit LiveGoogleAuthSession(GoogleSignInClient &client);

    [[nodiscard]] bool isSignedIn() const override;
    [[nodiscard]] GoogleSignInResult<std::optional<QString>> refreshedIDToken() override;

private:
    GoogleSignInClient *m_client = nullptr;
};

} // namespace tollis::login
