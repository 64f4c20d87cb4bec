#pragma once

#include "GoogleSignInRepository.h"
#include "UserRegistrationRepository.h"
#include "UserRepository.h"

#include <ResultEntity.h>

#include <QUrl>

#include <memory>

class QWindow;

namespace tollis::login {

// The account use cases: read the current user, save an edited profile
// (through the backend for a Google account), sign in with Google and
// register, sign out, log out. Every outcome is a ResultEntity. The
// operations the screens call "asynchronous" block the calling worker
// thread; none throws.
class LoginApplication
{
public:
    // The two optional repositories may be null (Google sign-in or the
    // backend not configured).
    LoginApplication(std::shared_ptr<UserRepository> repository,
                     std::shared_ptr<GoogleSignInRepository> googleSignInRepository,
                     std::shared_ptr<UserRegistrationRepository> userRegistrationRepository);

    [[nodiscard]] calendarproviders::ResultEntity get() const;
    [[nodiscard]] calendarproviders::ResultEntity save(const UserEntity &user) const;
    [[nodiscard]] calendarproviders::ResultEntity signInWithGoogle(QWindow *presentingContext) const;
    [[nodiscard]] bool handleGoogleSignInCallback(const QUrl &url) const;
    // Whether no Google sign-in is kept for the next start afterwards (true
    // without Google sign-in).
    bool signOutOfGoogle() const;
    // Signs out of Google, then deletes the stored user; both steps always
    // run. Fails when either left something behind: the deletion's failure
    // names the user store (databaseMessage), a kept Google sign-in names the
    // keychain (infrastructureMessage "The Google sign-in could not be
    // removed from the keychain"); both may be set.
    [[nodiscard]] calendarproviders::ResultEntity logout() const;

    static inline const QString googleSignInKeptMessage =
        QStringLiteral("The Google sign-in could not be removed from the keychain");

private:
    // Stores the user the backend answered with, or returns the backend's
    // result when it carries none.
    [[nodiscard]] calendarproviders::ResultEntity storeAnswered(const calendarproviders::ResultEntity &answer) const;

    std::shared_ptr<UserRepository> m_repository;
    std::shared_ptr<GoogleSignInRepository> m_googleSignInRepository;
    std::shared_ptr<UserRegistrationRepository> m_userRegistrationRepository;
};

} // namespace tollis::login
