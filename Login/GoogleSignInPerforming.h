#pragma once

#include "GoogleSignInError.h"
#include "GoogleUserRepresentable.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace tollis::login {

// The calls into the Google sign-in client that the sign-in repository
// makes, in the client's completion style.
class GoogleSignInPerforming
{
public:
    using SignInCompletion =
        std::function<void(std::shared_ptr<const GoogleUserRepresentable> user, std::optional<GoogleSignInFailure> error)>;

    virtual ~GoogleSignInPerforming() = default;

    // Starts the interactive sign-in and returns at once; `completion` is
    // called once, on any thread. The system browser needs no window; the
    // window is only where the request came from.
    virtual void signIn(QWindow *presentingContext, SignInCompletion completion) = 0;
    // Whether the client took `url` as its own sign-in redirect.
    virtual bool handle(const QUrl &url) = 0;
    // Whether no sign-in is kept for the next start afterwards.
    virtual bool signOut() = 0;
    // Blocks until the client has tried; cannot fail.
    virtual void restorePreviousSignIn() = 0;
};

} // namespace tollis::login
