/*
 * Carries out the account use cases by combining the local user repository with the optional
 * Google sign-in and registration repositories. A user the backend answers with is written to the
 * local repository through storeAnswered, so the local copy follows the backend's answer.
 */
#include "LoginApplication.h"

#include "UserDomain.h"

namespace tollis::login {

using calendarproviders::ResultEntity;

LoginApplication::LoginApplication(std::shared_ptr<UserRepository> repository,
                                   std::shared_ptr<GoogleSignInRepository> googleSignInRepository,
                                   std::shared_ptr<UserRegistrationRepository> userRegistrationRepository)
    : m_repository(std::move(repository))
    , m_googleSignInRepository(std::move(googleSignInRepository))
    , m_userRegistrationRepository(std::move(userRegistrationRepository))
{
}

ResultEntity LoginApplication::get() const
{
    return m_repository->get();
}

ResultEntity LoginApplication::save(const UserEntity &user) const
{
    // An invalid user returns the validation result before any repository is touched.
    ResultEntity valid = UserDomain::validate(user);
    if (!valid.result)
        return valid;
    // Without a backend, a Google account's profile is only saved locally.
    if (user.usrIsGoogleAccount && m_userRegistrationRepository)
        return storeAnswered(m_userRegistrationRepository->update(user));
    return m_repository->save(user);
}

ResultEntity LoginApplication::signInWithGoogle(QWindow *presentingContext) const
{
    if (!m_googleSignInRepository)
        return ResultEntity::infrastructureFailure(QStringLiteral("Google sign-in is not configured"));
    if (!m_userRegistrationRepository)
        return ResultEntity::infrastructureFailure(QStringLiteral("User registration is not configured"));
    const auto signedIn = m_googleSignInRepository->signIn(presentingContext);
    // The sign-in error is turned into text by describe and reported as an infrastructure failure.
    if (!signedIn.ok())
        return ResultEntity::infrastructureFailure(describe(signedIn.error()));
    return storeAnswered(m_userRegistrationRepository->register_(signedIn.value()));
}

bool LoginApplication::handleGoogleSignInCallback(const QUrl &url) const
{
    return m_googleSignInRepository && m_googleSignInRepository->handle(url);
}

bool LoginApplication::signOutOfGoogle() const
{
    return !m_googleSignInRepository || m_googleSignInRepository->signOut();
}

ResultEntity LoginApplication::logout() const
{
    // Signing out runs first and its outcome is kept, so the local user is deleted even when the
    // keychain removal failed.
    const bool signedOut = signOutOfGoogle();
    ResultEntity deleted = m_repository->delete_();
    if (!signedOut) {
        deleted.result = false;
        deleted.infrastructureMessage = googleSignInKeptMessage;
    }
    return deleted;
}

ResultEntity LoginApplication::storeAnswered(const ResultEntity &answer) const
{
    if (answer.result) {
        // A successful answer without a UserEntity payload is returned unchanged rather than
        // saved.
        if (const auto answered = answer.dataAs<UserEntity>())
            return m_repository->save(*answered);
    }
    return answer;
}

} // namespace tollis::login
