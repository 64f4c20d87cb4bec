/*
 * Adapts the completion-style GoogleSignInPerforming to the blocking GoogleSignInRepository.
 * signIn waits on a promise that the performer's completion fulfils, and the other calls pass
 * straight through. The configuration constructors set the process-wide shared client, so the last
 * one constructed decides the settings for every caller. makeUserEntity maps a Google user onto a
 * UserEntity.
 */
#include "GoogleSignInRepositoryImpl.h"

#include "GoogleSignInClient.h"
#include "LiveGoogleSignInPerforming.h"

#include <atomic>
#include <future>

namespace tollis::login {

GoogleSignInRepositoryImpl::GoogleSignInRepositoryImpl(const QString &clientID)
    : GoogleSignInRepositoryImpl(GoogleSignInConfiguration::google(clientID))
{
}

GoogleSignInRepositoryImpl::GoogleSignInRepositoryImpl(GoogleSignInConfiguration configuration)
    : m_performer(std::make_shared<LiveGoogleSignInPerforming>())
{
    GoogleSignInClient::shared().setConfiguration(std::move(configuration));
}

GoogleSignInRepositoryImpl::GoogleSignInRepositoryImpl(std::shared_ptr<GoogleSignInPerforming> performer)
    : m_performer(std::move(performer))
{
}

GoogleSignInResult<UserEntity> GoogleSignInRepositoryImpl::signIn(QWindow *presentingContext)
{
    using Outcome = std::pair<std::shared_ptr<const GoogleUserRepresentable>, std::optional<GoogleSignInFailure>>;
    struct Continuation
    {
        std::promise<Outcome> promise;
        std::atomic<bool> resumed{false};
    };
    // The continuation is shared with the completion, so a late second call still finds a live
    // promise and flag after this method has returned.
    auto continuation = std::make_shared<Continuation>();
    auto future = continuation->promise.get_future();
    m_performer->signIn(presentingContext, [continuation](std::shared_ptr<const GoogleUserRepresentable> user,
                                                          std::optional<GoogleSignInFailure> error) {
        // Resumed once; a second call of the completion is dropped.
        if (!continuation->resumed.exchange(true))
            continuation->promise.set_value({std::move(user), std::move(error)});
    });
    // Blocks the calling thread until the completion delivers; a reported error takes precedence
    // over any user.
    const auto [user, error] = future.get();
    if (error)
        return *error;
    if (!user)
        return GoogleSignInRepositoryError::missingProfile;
    return makeUserEntity(*user);
}

bool GoogleSignInRepositoryImpl::handle(const QUrl &url)
{
    return m_performer->handle(url);
}

bool GoogleSignInRepositoryImpl::signOut()
{
    return m_performer->signOut();
}

void GoogleSignInRepositoryImpl::restorePreviousSignIn()
{
    m_performer->restorePreviousSignIn();
}

GoogleSignInResult<UserEntity> GoogleSignInRepositoryImpl::makeUserEntity(const GoogleUserRepresentable &user)
{
    const GoogleProfileRepresentable *profile = user.profileRepresentable();
    if (!profile)
        return GoogleSignInRepositoryError::missingProfile;
    UserEntity entity;
    // A missing ID gets a fresh one, and a missing given name falls back to the full name; for
    // example, name "Ada Lovelace" with no given or family name gives first name "Ada Lovelace"
    // and an empty last name.
    entity.usrId = user.userID().value_or(UserEntity::newUserId());
    entity.usrFirstName = profile->givenName().value_or(profile->name());
    entity.usrLastName = profile->familyName().value_or(QString());
    entity.usrEmail = profile->email();
    entity.usrIsGoogleAccount = true;
    return entity;
}

} // namespace tollis::login
