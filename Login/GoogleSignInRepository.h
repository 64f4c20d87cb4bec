#pragma once

#include "GoogleSignInError.h"
#include "UserEntity.h"

#include <QUrl>

class QWindow;

namespace tollis::login {

// Google sign-in as the account use cases see it.
class GoogleSignInRepository
{
public:
    virtual ~GoogleSignInRepository() = default;

    // Blocks the calling worker thread until the interactive sign-in ends.
    [[nodiscard]] virtual GoogleSignInResult<UserEntity> signIn(QWindow *presentingContext) = 0;
    virtual bool handle(const QUrl &url) = 0;
    // Whether no sign-in is kept for the next start afterwards.
    virtual bool signOut() = 0;
    virtual void restorePreviousSignIn() = 0;
};

} // namespace tollis::login
