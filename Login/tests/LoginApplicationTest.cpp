/*
 * Tests the login and support applications over a real local user store, a scripted Google sign-in
 * and a TestBackend that answers every request with a scripted status and body. Each table case
 * builds a fresh Fixture, seeds the store with the earlier user, scripts the sign-in outcome and
 * the backend, then runs one application call. The checks cover the result flag, its messages, how
 * many sign-ins and backend requests happened and which user the store holds afterwards. Stdout is
 * captured around each call so the registration's console output stays out of the test log.
 */
#include "TestBackend.h"

#include "LocalUserRepositoryImpl.h"
#include "LoginApplication.h"
#include "RemoteSupportRepositoryImpl.h"
#include "RemoteUserRegistrationRepositoryImpl.h"
#include "SupportApplication.h"

#include <gtest/gtest.h>

using namespace tollis::login;
using tollis::calendarproviders::ResultEntity;
using tollis::login::test::TestBackend;

namespace {

// The browser step cannot run here; the sign-in answers as scripted.
struct ScriptedGoogleSignIn final : GoogleSignInRepository
{
    // Left empty only in the not-configured case, where signIns is expected to stay at 0; signIn
    // dereferences it.
    std::optional<GoogleSignInResult<UserEntity>> outcome;
    int signIns = 0;
    int signOuts = 0;
    bool signOutSucceeds = true;

    GoogleSignInResult<UserEntity> signIn(QWindow *) override
    {
        ++signIns;
        return *outcome;
    }
    // Accepts only the /callback path, so the callback test can tell forwarding apart from a
    // blanket answer.
    bool handle(const QUrl &url) override { return url.path() == QLatin1String("/callback"); }
    bool signOut() override
    {
        ++signOuts;
        return signOutSucceeds;
    }
    void restorePreviousSignIn() override {}
};

// Seeded before each case: a local, non-Google user with no email.
const UserEntity earlier{QStringLiteral("11111111-1111-1111-1111-111111111111"), QStringLiteral("Local"),
                         QStringLiteral("Person"), QString(), false};
// The backend's reply body; it maps to backendEntity, whose id and last name differ from
// signedInUser's, so the tests can see whose user was stored.
const std::string backendUser =
    R"({"usrId":"srv-9","usrFirstName":"Ada","usrLastName":"L","usrEmail":"ada@x","usrIsGoogleAccount":true})";
const UserEntity backendEntity{QStringLiteral("srv-9"), QStringLiteral("Ada"), QStringLiteral("L"), QStringLiteral("ada@x"), true};
const UserEntity signedInUser{QStringLiteral("google-sub"), QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                              QStringLiteral("ada@x"), true};

struct Fixture
{
    TestBackend backend;
    // A new UserDatabase per fixture keeps the cases from sharing stored users.
    std::shared_ptr<LocalUserRepositoryImpl> users = std::make_shared<LocalUserRepositoryImpl>(UserDatabase());
    std::shared_ptr<ScriptedGoogleSignIn> google = std::make_shared<ScriptedGoogleSignIn>();

    // Disabled collaborators are passed as nullptr; the registration repository talks to this
    // fixture's backend, so its requests are counted.
    [[nodiscard]] LoginApplication login(bool withGoogle, bool withRegistration) const
    {
        return LoginApplication(users, withGoogle ? google : nullptr,
                                withRegistration ? std::make_shared<RemoteUserRegistrationRepositoryImpl>(backend.client())
                                                 : nullptr);
    }
    // Reads the stored user back; no value when the store holds none.
    [[nodiscard]] std::optional<UserEntity> stored() const { return users->get().dataAs<UserEntity>(); }
};

} // namespace

TEST(LoginApplication, SignInWithGoogle)
{
    struct Case
    {
        const char *name;
        bool withGoogle;
        bool withRegistration;
        std::optional<GoogleSignInResult<UserEntity>> signIn;
        int backendStatus;
        bool ok;
        std::optional<QString> message; // infrastructureMessage
        int signIns;
        size_t backendRequests;
        std::optional<UserEntity> storedAfter;
    };
    // The configuration checks come before the browser step: without Google or without
    // registration no sign-in is attempted. A sign-in failure reports its description, a 500 from
    // registration keeps the earlier user, and only a 200 replaces it with the backend's user, not
    // the sign-in's.
    const Case cases[] = {
        {"not configured, no registration either", false, false, std::nullopt, 200, false,
         QStringLiteral("Google sign-in is not configured"), 0, 0, earlier},
        {"no registration repository", true, false, signedInUser, 200, false,
         QStringLiteral("User registration is not configured"), 0, 0, earlier},
        {"sign-in failed", true, true, GoogleSignInResult<UserEntity>(GoogleSignInRepositoryError::missingProfile), 200,
         false, describe(GoogleSignInRepositoryError::missingProfile), 1, 0, earlier},
        {"registration failed keeps the stored user", true, true, signedInUser, 500, false,
         QStringLiteral("error del servidor (500)"), 1, 1, earlier},
        {"registered: the backend's user is stored", true, true, signedInUser, 200, true, std::nullopt, 1, 1, backendEntity},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_TRUE(f.users->save(earlier).result);
        f.google->outcome = c.signIn;
        f.backend.answer(c.backendStatus, backendUser);
        testing::internal::CaptureStdout(); // the registration's console line
        const ResultEntity result = f.login(c.withGoogle, c.withRegistration).signInWithGoogle(nullptr);
        (void)testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.result, c.ok);
        EXPECT_EQ(result.infrastructureMessage, c.message);
        // No case hands back data, not even on success.
        EXPECT_FALSE(result.data.has_value());
        EXPECT_EQ(f.google->signIns, c.signIns);
        EXPECT_EQ(f.backend.requests().size(), c.backendRequests);
        EXPECT_EQ(f.stored(), c.storedAfter);
        // The signOuts count stays at 0 in every case, the successful ones included.
        EXPECT_EQ(f.google->signOuts, 0); // a failed registration does not sign the client out
    }
}

TEST(LoginApplication, Save)
{
    UserEntity local = earlier;
    local.usrFirstName = QStringLiteral("Changed");
    UserEntity google = signedInUser;
    google.usrId = QStringLiteral("srv-9");
    UserEntity blank = google;
    // A first name of only whitespace counts as empty.
    blank.usrFirstName = QStringLiteral(" \n");

    struct Case
    {
        const char *name;
        UserEntity user;
        bool withRegistration;
        int backendStatus;
        bool ok;
        std::optional<QString> message; // the first message present
        size_t backendRequests;
        std::optional<UserEntity> storedAfter;
    };
    // Only Google users go to the backend. On a 200 the backend's answer is stored, and on a
    // failure the old profile stays. Without a registration repository the user is stored as
    // given, and a blank name stops before both backend and store.
    const Case cases[] = {
        {"local user never reaches the backend", local, true, 200, true, std::nullopt, 0, local},
        {"Google user: the backend's answer is stored", google, true, 200, true, std::nullopt, 1, backendEntity},
        {"Google user, backend fails: old profile stays", google, true, 404, false, QStringLiteral("usuario no encontrado"), 1, earlier},
        {"Google user without a registration repository is stored as given", google, false, 200, true, std::nullopt, 0, google},
        {"blank first name reaches neither backend nor store", blank, true, 200, false,
         QStringLiteral("The first name cannot be empty"), 0, earlier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        ASSERT_TRUE(f.users->save(earlier).result);
        f.backend.answer(c.backendStatus, backendUser);
        testing::internal::CaptureStdout();
        const ResultEntity result = f.login(true, c.withRegistration).save(c.user);
        (void)testing::internal::GetCapturedStdout();
        EXPECT_EQ(result.result, c.ok);
        // Only checked where a case names a message, against whichever message the result carries
        // first.
        if (c.message) {
            EXPECT_EQ(result.failureText(), *c.message);
        }
        EXPECT_EQ(f.backend.requests().size(), c.backendRequests);
        EXPECT_EQ(f.stored(), c.storedAfter);
    }
}

TEST(LoginApplication, LogoutAndCallbacks)
{
    Fixture f;
    ASSERT_TRUE(f.users->save(earlier).result);

    const auto withGoogle = f.login(true, true);
    // With Google configured the application forwards to the sign-in's handle, which accepts only
    // /callback.
    EXPECT_TRUE(withGoogle.handleGoogleSignInCallback(QUrl(QStringLiteral("http://127.0.0.1:5/callback"))));
    EXPECT_FALSE(withGoogle.handleGoogleSignInCallback(QUrl(QStringLiteral("http://127.0.0.1:5/other"))));
    // Logout signs the client out once and empties the store.
    EXPECT_TRUE(withGoogle.logout().result);
    EXPECT_EQ(f.google->signOuts, 1);
    EXPECT_EQ(f.users->get().domainMessage, QStringLiteral("No user is registered yet"));

    // Without Google: only the stored user goes, and there may be none.
    const auto localOnly = f.login(false, false);
    // Without Google even a /callback URL is refused, and logout leaves the sign-out count at 1.
    EXPECT_FALSE(localOnly.handleGoogleSignInCallback(QUrl(QStringLiteral("http://127.0.0.1:5/callback"))));
    EXPECT_TRUE(localOnly.logout().result);
    EXPECT_EQ(f.google->signOuts, 1);
    EXPECT_EQ(localOnly.get().domainMessage, QStringLiteral("No user is registered yet"));

    // A sign-in the keychain would not let go of fails the logout, although
    // the stored user is gone.
    ASSERT_TRUE(f.users->save(earlier).result);
    f.google->signOutSucceeds = false;
    // Sign-out reports failure here, so the logout fails with googleSignInKeptMessage and no
    // database message, although the stored user has already been removed.
    const ResultEntity kept = withGoogle.logout();
    EXPECT_FALSE(kept.result);
    EXPECT_EQ(kept.infrastructureMessage, LoginApplication::googleSignInKeptMessage);
    EXPECT_FALSE(kept.databaseMessage.has_value());
    EXPECT_EQ(f.users->get().domainMessage, QStringLiteral("No user is registered yet"));
}

TEST(SupportApplication, SendMessage)
{
    struct Case
    {
        const char *name;
        QString message;
        std::optional<std::string> sent; // the body's text, or nothing sent
        std::optional<QString> failure;
    };
    // Blank or empty messages are refused with a domain message and send nothing. Otherwise the
    // text is trimmed at both ends, inner newlines kept, and sent.
    const Case cases[] = {
        {"blank refused", QStringLiteral(" \n\t \r\n"), std::nullopt, QStringLiteral("The message cannot be empty")},
        {"empty refused", QString(), std::nullopt, QStringLiteral("The message cannot be empty")},
        {"trimmed text sent", QStringLiteral("\n\n  The app crashed.\nTwice.  \n\n"), "The app crashed.\nTwice.", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestBackend backend;
        // A valid support record as the reply, so only the request side decides each case.
        backend.answer(200, R"({"supId":"1","supUserId":"u","supType":"t","supDate":"2026-01-02T03:04:05Z","supMessage":"m"})");
        const SupportApplication support(std::make_shared<RemoteSupportRepositoryImpl>(backend.client()));
        const ResultEntity result = support.sendMessage(c.message);
        EXPECT_EQ(result.result, !c.failure.has_value());
        EXPECT_EQ(result.domainMessage, c.failure);
        const auto requests = backend.requests();
        // Exactly one request when a message goes out, none when it is refused.
        ASSERT_EQ(requests.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            // The body holds only the trimmed text under supMessage.
            EXPECT_EQ(nlohmann::json::parse(requests[0].body), (nlohmann::json{{"supMessage", *c.sent}}));
        }
    }
}
