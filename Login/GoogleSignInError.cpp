/*
 * Turns sign-in failures into text for the user: the wrapper's own errors get fixed sentences,
 * while the client's errors pass through their own description.
 */
#include "GoogleSignInError.h"

namespace tollis::login {

QString describe(GoogleSignInRepositoryError error)
{
    switch (error) {
    case GoogleSignInRepositoryError::missingProfile:
        return QStringLiteral("The Google account did not provide a profile");
    case GoogleSignInRepositoryError::notSignedIn:
        return QStringLiteral("Nobody is signed in with Google");
    }
    // An enumerator value outside the listed cases yields an empty string.
    return {};
}

QString describe(const GoogleSignInFailure &failure)
{
    if (const auto *own = std::get_if<GoogleSignInRepositoryError>(&failure))
        return describe(*own);
    return std::get<GoogleSignInClientError>(failure).description;
}

} // namespace tollis::login
