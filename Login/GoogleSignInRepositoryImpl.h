#pragma once

#include "GoogleSignInConfiguration.h"
#include "GoogleSignInPerforming.h"
#include "GoogleSignInRepository.h"

#include <memory>

namespace tollis::login {

// Google sign-in over a GoogleSignInPerforming. Nothing is stored and
// nothing is sent to the backend here.
class GoogleSignInRepositoryImpl final : public GoogleSignInRepository
{
public:
    // Configures the process's sign-in client for Google with this client
    // identifier (replacing any earlier configuration).
    explicit GoogleSignInRepositoryImpl(const QString &clientID);
    // Configures the process's sign-in client with these settings.
    explicit GoogleSignInRepositoryImpl(GoogleSignInConfiguration configuration);
    // Keeps the given performer; touches no client.
    explicit GoogleSignInRepositoryImpl(std::shared_ptr<GoogleSignInPerforming> performer);

    [[nodiscard]] GoogleSignInResult<UserEntity> signIn(QWindow *presentingContext) override;
    bool handle(const QUrl &url) override;
    bool signOut() override;
    void restorePreviousSignIn() override;

    // The user a signed-in Google user becomes: the profile is required.
    [[nodiscard]] static GoogleSignInResult<UserEntity> makeUserEntity(const GoogleUserRepresentable &user);

private:
    std::shared_ptr<GoogleSignInPerforming> m_performer;
};

} // namespace tollis::login
