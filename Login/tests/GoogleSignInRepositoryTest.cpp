// The sign-in wrapper's own rules, over scripted stand-ins for the client's
// completion and session (the live client is exercised end to end in
// GoogleSignInFlowTest).
#include "GoogleAuthTokenProvider.h"
#include "GoogleSignInRepositoryImpl.h"
#include "GoogleSignInUser.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tollis::login;

namespace {

struct ScriptedPerformer final : GoogleSignInPerforming
{
    std::shared_ptr<const GoogleUserRepresentable> user;
    std::optional<GoogleSignInFailure> error;
    bool handles = false;
    int signOuts = 0;

    // The completion runs on a detached thread that captures this, so the performer must outlive
    // it; the repository's signIn still returns a finished result, as the checks right after each
    // call show.
    void signIn(QWindow *, SignInCompletion completion) override
    {
        // From another thread, as the live client does.
        std::thread([this, completion] { completion(user, error); }).detach();
    }
    // Ignores the URL, so the repository's handle can only be forwarding this flag.
    bool handle(const QUrl &) override { return handles; }
    bool signOut() override
    {
        ++signOuts;
        return true;
    }
    void restorePreviousSignIn() override {}
};

// ScriptedSession scripts the provider's session: signedIn gates everything, token is returned as
// is from each refresh, and refreshes counts those refreshes, mutable so it can also be counted in
// const code.
struct ScriptedSession final : GoogleAuthSession
{
    bool signedIn = false;
    // By default an ok result that holds no token, which the provider reports as missingProfile.
    GoogleSignInResult<std::optional<QString>> token = std::optional<QString>();
    mutable int refreshes = 0;

    bool isSignedIn() const override { return signedIn; }
    GoogleSignInResult<std::optional<QString>> refreshedIDToken() override
    {
        ++refreshes;
        return token;
    }
};

// Fixed full name and email let the tests see which profile fields fill in for missing ones.
std::shared_ptr<GoogleSignInUser> googleUser(std::optional<QString> id, std::optional<QString> given,
                                             std::optional<QString> family)
{
    auto user = std::make_shared<GoogleSignInUser>();
    user->subject = std::move(id);
    GoogleSignInProfile profile;
    profile.given = std::move(given);
    profile.family = std::move(family);
    profile.fullName = QStringLiteral("Ada King Lovelace");
    profile.emailAddress = QStringLiteral("ada@example.test");
    user->profile = profile;
    return user;
}

const GoogleSignInClientError cancelled{GoogleSignInClientError::Code::cancelled, QStringLiteral("The sign-in was cancelled")};

} // namespace

TEST(GoogleSignInRepository, SignInOutcomes)
{
    auto performer = std::make_shared<ScriptedPerformer>();
    GoogleSignInRepositoryImpl repository(performer);

    // An error wins even when a user came with it.
    performer->user = googleUser(QStringLiteral("g-1"), QStringLiteral("Ada"), QStringLiteral("Lovelace"));
    performer->error = cancelled;
    auto result = repository.signIn(nullptr);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(describe(result.error()), QStringLiteral("The sign-in was cancelled"));

    // With neither a user nor an error the repository reports missingProfile rather than
    // succeeding.
    performer->error.reset();
    performer->user.reset();
    result = repository.signIn(nullptr);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(std::get<GoogleSignInRepositoryError>(result.error()), GoogleSignInRepositoryError::missingProfile);

    // A subject without any profile is also missingProfile.
    auto withoutProfile = std::make_shared<GoogleSignInUser>();
    withoutProfile->subject = QStringLiteral("g-1");
    performer->user = withoutProfile;
    result = repository.signIn(nullptr);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(std::get<GoogleSignInRepositoryError>(result.error()), GoogleSignInRepositoryError::missingProfile);

    // Surrounding spaces survive: the entity keeps names untrimmed, takes the email from the
    // profile and is marked as a Google account.
    performer->user = googleUser(QStringLiteral("g-1"), QStringLiteral(" Ada"), QStringLiteral("Lovelace "));
    result = repository.signIn(nullptr);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.value(), (UserEntity{QStringLiteral("g-1"), QStringLiteral(" Ada"), QStringLiteral("Lovelace "),
                                          QStringLiteral("ada@example.test"), true}));

    performer->handles = true;
    EXPECT_TRUE(repository.handle(QUrl(QStringLiteral("http://127.0.0.1:1/?code=c"))));
    performer->handles = false;
    EXPECT_FALSE(repository.handle(QUrl(QStringLiteral("https://example.test/"))));
}

TEST(GoogleSignInRepository, MakeUserEntityFillsGaps)
{
    // Both name parts missing: the first name falls back to the full name and the last name is
    // left empty.
    const auto noGiven = GoogleSignInRepositoryImpl::makeUserEntity(*googleUser(QStringLiteral("g"), std::nullopt, std::nullopt));
    ASSERT_TRUE(noGiven.ok());
    EXPECT_EQ(noGiven.value().usrFirstName, QStringLiteral("Ada King Lovelace"));
    EXPECT_EQ(noGiven.value().usrLastName, QString());

    // Without an identifier each sign-in makes a new one.
    const auto first = GoogleSignInRepositoryImpl::makeUserEntity(*googleUser(std::nullopt, QStringLiteral("A"), QStringLiteral("B")));
    const auto second = GoogleSignInRepositoryImpl::makeUserEntity(*googleUser(std::nullopt, QStringLiteral("A"), QStringLiteral("B")));
    ASSERT_TRUE(first.ok() && second.ok());
    // A generated identifier has 36 characters of uppercase hex digits and hyphens, and it differs
    // between calls.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F-]{36}$")).match(first.value().usrId).hasMatch());
    EXPECT_NE(first.value().usrId, second.value().usrId);
}

TEST(GoogleAuthTokenProvider, TokenOrWhyNot)
{
    auto session = std::make_shared<ScriptedSession>();
    GoogleAuthTokenProvider provider(session);

    // Nobody signed in: no refresh is even asked for.
    auto token = provider.idToken();
    ASSERT_FALSE(token.ok());
    EXPECT_EQ(std::get<GoogleSignInRepositoryError>(token.error()), GoogleSignInRepositoryError::notSignedIn);
    EXPECT_EQ(session->refreshes, 0);
    EXPECT_EQ(provider.currentIDToken({}), std::nullopt);

    session->signedIn = true;
    token = provider.idToken();
    ASSERT_FALSE(token.ok());
    // Signed in, but the refresh brings no token: missingProfile.
    EXPECT_EQ(std::get<GoogleSignInRepositoryError>(token.error()), GoogleSignInRepositoryError::missingProfile);

    session->token = cancelled;
    token = provider.idToken();
    ASSERT_FALSE(token.ok());
    // A client error from the refresh comes through unchanged, and currentIDToken turns any
    // failure into no value.
    EXPECT_EQ(std::get<GoogleSignInClientError>(token.error()), cancelled);
    EXPECT_EQ(provider.currentIDToken({}), std::nullopt);

    session->token = std::optional<QString>(QStringLiteral("id-token"));
    EXPECT_EQ(provider.currentIDToken({}), QStringLiteral("id-token"));
    EXPECT_EQ(session->refreshes, 4); // asked every time, nothing cached
}
