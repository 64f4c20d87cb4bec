// The whole Google sign-in against a real OpenID Connect server on loopback
// (the npm package oauth2-mock-server, which checks the PKCE verifier),
// with the test playing the browser. The refresh token goes to the real
// keyring of the test session.
#include "GoogleAuthTokenProvider.h"
#include "GoogleSignInClient.h"
#include "GoogleSignInRepositoryImpl.h"
#include "IDTokenClaims.h"
#include "KeychainRefreshTokenStore.h"
#include "LiveGoogleAuthSession.h"
#include "LiveGoogleSignInPerforming.h"
#include "LocalUserRepositoryImpl.h"
#include "LoginApplication.h"
#include "OAuthTestServer.h"
#include "RemoteSupportRepositoryImpl.h"
#include "RemoteUserRegistrationRepositoryImpl.h"
#include "TestBackend.h"

#include <Keychain/Keychain.h>
#include <TestEnvironment.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QUuid>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

using namespace tollis::login;
using tollis::platform::Keychain;

namespace {

using tollis::login::test::Browser;
using tollis::login::test::ensureInstalled;
using tollis::login::test::nodeMissing;
using tollis::login::test::OAuthServer;
using tollis::login::test::requestTarget;
using tollis::login::test::withQuery;

class GoogleSignInFlow : public testing::Test
{
protected:
    void SetUp() override
    {
        if (const auto missing = nodeMissing())
            GTEST_SKIP() << missing->toStdString();
        QString problem;
        ASSERT_TRUE(ensureInstalled(problem)) << problem.toStdString();
        ASSERT_TRUE(server.start()) << "the OpenID Connect server did not start";
    }

    void TearDown() override
    {
        // Leaves nothing in the session's keyring.
        if (!clientID.isEmpty())
            (void)Keychain::remove(KeychainRefreshTokenStore::service, clientID);
    }

    // Settings pointing at the loopback server, with the test as the browser.
    GoogleSignInConfiguration configuration(std::shared_ptr<Browser> browser)
    {
        GoogleSignInConfiguration c;
        c.clientID = clientID;
        c.authorizationEndpoint = server.url(QStringLiteral("/authorize"));
        c.tokenEndpoint = server.url(QStringLiteral("/token"));
        c.acceptedIssuers = {server.url(QString()).toString()};
        c.signInTimeout = std::chrono::seconds(20);
        c.openBrowser = [browser](const QUrl &url) { return browser->open(url); };
        return c;
    }

    // What a new process of the application finds after restoring.
    QStringList restoreInNewProcess()
    {
        QProcess child;
        child.start(QStringLiteral(TOLLIS_RESTORE_CHILD),
                    {clientID, server.url(QStringLiteral("/authorize")).toString(), server.url(QStringLiteral("/token")).toString(),
                     server.url(QString()).toString()});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return {QStringLiteral("failed: ") + QString::fromUtf8(child.readAllStandardError())};
        return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    [[nodiscard]] bool refreshTokenKept() const
    {
        return Keychain::read(KeychainRefreshTokenStore::service, clientID).found();
    }

    OAuthServer server;
    const QString clientID = QStringLiteral("tollis-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

} // namespace

TEST_F(GoogleSignInFlow, SignInRestoreRefreshAndSignOut)
{
    auto browser = std::make_shared<Browser>();
    const auto settings = configuration(browser);

    // Interactive sign-in through the process's client.
    GoogleSignInRepositoryImpl repository(settings);
    const auto signedIn = repository.signIn(nullptr);
    ASSERT_TRUE(signedIn.ok()) << describe(signedIn.error()).toStdString();
    EXPECT_EQ(signedIn.value(), (UserEntity{QStringLiteral("johndoe"), QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                                            QStringLiteral("ada@example.test"), true}));

    // The request carried PKCE (S256) and a state; the server checked the
    // verifier at the exchange.
    const QUrlQuery request(browser->authorization);
    EXPECT_EQ(request.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
    EXPECT_EQ(request.queryItemValue(QStringLiteral("code_challenge")).size(), 43);
    EXPECT_GE(request.queryItemValue(QStringLiteral("state")).size(), 22);
    EXPECT_EQ(request.queryItemValue(QStringLiteral("client_id")), clientID);
    EXPECT_EQ(QUrl(request.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).host(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(browser->page.find("close this window"), std::string::npos);
    EXPECT_EQ(server.tokenRequests(), QStringList{QStringLiteral("authorization_code verifier=yes")});
    EXPECT_TRUE(refreshTokenKept());

    // Every instance sees the one client's user, and a fresh ID token is
    // handed out without asking the server again.
    GoogleSignInRepositoryImpl second(settings);
    EXPECT_TRUE(LiveGoogleAuthSession().isSignedIn());
    GoogleAuthTokenProvider provider;
    const auto token = provider.idToken();
    ASSERT_TRUE(token.ok());
    const auto claims = IDTokenClaims::parse(token.value());
    ASSERT_TRUE(claims);
    EXPECT_TRUE(claims->audience.contains(clientID));
    // (Compared without printing: tokens stay out of logs, test logs included.)
    EXPECT_TRUE(provider.currentIDToken({}) == token.value());
    EXPECT_EQ(server.tokenRequests().size(), 1);

    // The backend client takes its bearer token from the same sign-in.
    tollis::login::test::TestBackend backend;
    backend.answer(200, R"({"supId":"1","supUserId":"u","supType":"t","supDate":"2026-01-02T03:04:05Z","supMessage":"m"})");
    const tollis::networking::APIClient api(backend.baseURL(), std::make_shared<GoogleAuthTokenProvider>(), false);
    EXPECT_TRUE(RemoteSupportRepositoryImpl(api).send(QStringLiteral("hello")).result);
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_TRUE(backend.requests()[0].authorization == "Bearer " + token.value().toStdString());

    // A new start of the application restores the sign-in from the keychain.
    EXPECT_EQ(restoreInNewProcess(), (QStringList{QStringLiteral("signed-in johndoe Ada Lovelace"), QStringLiteral("token yes")}));
    EXPECT_EQ(server.tokenRequests().last(), QStringLiteral("refresh_token verifier=no"));

    // So does a client with nothing in memory in this process (with the
    // refresh token the new process was given in exchange for the old one).
    GoogleSignInClient restarted;
    restarted.setConfiguration(settings);
    EXPECT_FALSE(LiveGoogleAuthSession(restarted).isSignedIn());
    LiveGoogleSignInPerforming(restarted).restorePreviousSignIn();
    ASSERT_TRUE(LiveGoogleAuthSession(restarted).isSignedIn());
    EXPECT_EQ(restarted.currentUser()->subject, QStringLiteral("johndoe"));
    EXPECT_EQ(server.tokenRequests().last(), QStringLiteral("refresh_token verifier=no"));

    // An ID token near its expiry is refreshed before it is handed out.
    GoogleAuthTokenProvider restartedProvider(std::make_shared<LiveGoogleAuthSession>(restarted));
    const auto beforeExpiry = restartedProvider.idToken();
    ASSERT_TRUE(beforeExpiry.ok());
    const int requestsBefore = server.tokenRequests().size();
    auto later = settings;
    later.clock = [] { return QDateTime::currentDateTimeUtc().addSecs(3600 - 60); };
    restarted.setConfiguration(later);
    const auto refreshed = restartedProvider.idToken();
    ASSERT_TRUE(refreshed.ok()) << describe(refreshed.error()).toStdString();
    // (Tokens signed within the same second may be identical, so the
    // server's log is what shows the refresh.)
    EXPECT_EQ(server.tokenRequests().size(), requestsBefore + 1);
    EXPECT_EQ(server.tokenRequests().last(), QStringLiteral("refresh_token verifier=no"));
    EXPECT_TRUE(IDTokenClaims::parse(refreshed.value()).has_value());

    // Sign-out forgets the user and the kept token; nothing is restored.
    LiveGoogleSignInPerforming(restarted).signOut();
    EXPECT_FALSE(LiveGoogleAuthSession(restarted).isSignedIn());
    const auto afterSignOut = restartedProvider.idToken();
    ASSERT_FALSE(afterSignOut.ok());
    EXPECT_EQ(std::get<GoogleSignInRepositoryError>(afterSignOut.error()), GoogleSignInRepositoryError::notSignedIn);
    EXPECT_FALSE(refreshTokenKept());
    EXPECT_EQ(restoreInNewProcess(), QStringList{QStringLiteral("signed-out")});

    // Signed out of the shared client too, no backend request goes out.
    GoogleSignInClient::shared().signOut();
    const auto refused = RemoteSupportRepositoryImpl(api).send(QStringLiteral("hello"));
    EXPECT_EQ(refused.infrastructureMessage, QStringLiteral("no autorizado"));
    EXPECT_EQ(backend.requests().size(), 1u);
}

// A redirect carrying the sign-in's state that the client must not accept
// fails with a clear text, signs nobody in, keeps no token and leaves the
// stored user as it was.
TEST_F(GoogleSignInFlow, RedirectsThatAreRefused)
{
    struct Case
    {
        const char *name;
        std::function<void(QUrlQuery &)> tamper;
        GoogleSignInClientError::Code code;
        QString text;
    };
    const Case cases[] = {
        {"declined in the browser",
         [](QUrlQuery &q) {
             q.removeQueryItem(QStringLiteral("code"));
             q.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
         },
         GoogleSignInClientError::Code::authorizationDenied, QStringLiteral("The sign-in was declined in the browser")},
        {"server error",
         [](QUrlQuery &q) {
             q.removeQueryItem(QStringLiteral("code"));
             q.addQueryItem(QStringLiteral("error"), QStringLiteral("server_error"));
         },
         GoogleSignInClientError::Code::authorizationDenied, QStringLiteral("The sign-in service reported an error: server_error")},
        {"no code", [](QUrlQuery &q) { q.removeQueryItem(QStringLiteral("code")); },
         GoogleSignInClientError::Code::missingAuthorizationCode, QStringLiteral("The sign-in answer carries no authorization code")},
    };

    const UserEntity earlier{UserEntity::newUserId(), QStringLiteral("Local"), QStringLiteral("Person"), QString(), false};
    auto users = std::make_shared<LocalUserRepositoryImpl>(UserDatabase());
    ASSERT_TRUE(users->save(earlier).result);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto browser = std::make_shared<Browser>();
        browser->tamper = c.tamper;
        GoogleSignInClient client;
        client.setConfiguration(configuration(browser));

        const auto direct = client.signInAndWait();
        ASSERT_FALSE(direct.ok());
        const auto *error = std::get_if<GoogleSignInClientError>(&direct.error());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.code);
        EXPECT_EQ(error->description, c.text);
        EXPECT_FALSE(client.currentUser());

        // The same through the account use case: its text, and the stored user stays.
        const LoginApplication login(users,
                                     std::make_shared<GoogleSignInRepositoryImpl>(std::make_shared<LiveGoogleSignInPerforming>(client)),
                                     std::make_shared<RemoteUserRegistrationRepositoryImpl>(
                                         tollis::networking::APIClient(QUrl(QStringLiteral("http://127.0.0.1:9")), nullptr, false)));
        const auto result = login.signInWithGoogle(nullptr);
        EXPECT_FALSE(result.result);
        EXPECT_EQ(result.infrastructureMessage, c.text);
        EXPECT_EQ(login.get().dataAs<UserEntity>(), earlier);
    }
    // Only the codes that got through to the server were exchanged: none.
    EXPECT_TRUE(server.tokenRequests().isEmpty());
    EXPECT_FALSE(refreshTokenKept());
}

// Answers that do not carry the sign-in's state (another program on the
// machine, a forged or stale redirect) get an error page and end nothing:
// the browser's own redirect then completes the sign-in. With no such
// redirect, the sign-in ends at its time limit.
TEST_F(GoogleSignInFlow, StrayAnswersAreRefusedAndTheSignInWaitsForItsOwn)
{
    const auto setState = [](const QString &value) {
        return withQuery([value](QUrlQuery &q) {
            q.removeQueryItem(QStringLiteral("state"));
            q.addQueryItem(QStringLiteral("state"), value);
        });
    };
    auto browser = std::make_shared<Browser>();
    browser->strays = {
        withQuery([](QUrlQuery &q) { // the real code, with a state one character longer
            const QString state = q.queryItemValue(QStringLiteral("state"));
            q.removeQueryItem(QStringLiteral("state"));
            q.addQueryItem(QStringLiteral("state"), state + QLatin1Char('x'));
        }),
        withQuery([](QUrlQuery &q) { // no state, a refusal
            q.removeQueryItem(QStringLiteral("state"));
            q.removeQueryItem(QStringLiteral("code"));
            q.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
        }),
        setState(QString()),
        withQuery([](QUrlQuery &q) { q.clear(); }),
        [](const QUrl &genuine) { // the right answer at another path
            QUrl url = genuine;
            url.setPath(QStringLiteral("/other"));
            return url;
        },
    };
    GoogleSignInClient client;
    client.setConfiguration(configuration(browser));
    const auto signedIn = client.signInAndWait();
    ASSERT_TRUE(signedIn.ok()) << describe(signedIn.error()).toStdString();
    EXPECT_EQ(signedIn.value().subject, QStringLiteral("johndoe"));
    ASSERT_EQ(browser->strayAnswers.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(browser->strayAnswers[i].first, 400);
        EXPECT_NE(browser->strayAnswers[i].second.find("does not belong to the sign-in in progress"), std::string::npos);
    }
    EXPECT_EQ(browser->strayAnswers[4].first, 404);
    EXPECT_NE(browser->page.find("close this window"), std::string::npos);
    // Only the browser's own answer was exchanged, once.
    EXPECT_EQ(server.tokenRequests(), QStringList{QStringLiteral("authorization_code verifier=yes")});
    client.signOut();

    auto strayOnly = std::make_shared<Browser>();
    strayOnly->strays = {setState(QStringLiteral("guessed"))};
    strayOnly->followsRedirect = false;
    auto settings = configuration(strayOnly);
    settings.signInTimeout = std::chrono::milliseconds(500);
    GoogleSignInClient waiting;
    waiting.setConfiguration(settings);
    const auto timedOut = waiting.signInAndWait();
    ASSERT_FALSE(timedOut.ok());
    EXPECT_EQ(std::get<GoogleSignInClientError>(timedOut.error()).code, GoogleSignInClientError::Code::timedOut);
    EXPECT_EQ(strayOnly->strayAnswers.at(0).first, 400);
    EXPECT_FALSE(waiting.currentUser());
    EXPECT_EQ(server.tokenRequests().size(), 1);
}

// Connections held open and idle (hundreds of them) do not keep the
// browser's redirect from being answered.
TEST_F(GoogleSignInFlow, RedirectIsAnsweredWhileIdleConnectionsAreHeldOpen)
{
    auto browser = std::make_shared<Browser>();
    browser->idleConnections = 300;
    GoogleSignInClient client;
    client.setConfiguration(configuration(browser));
    const auto signedIn = client.signInAndWait();
    ASSERT_TRUE(signedIn.ok()) << describe(signedIn.error()).toStdString();
    EXPECT_EQ(browser->idleConnected, 300);
    EXPECT_NE(browser->page.find("close this window"), std::string::npos);
    client.signOut();
}

TEST_F(GoogleSignInFlow, RedirectHandedOverAsAnOpenedURL)
{
    auto browser = std::make_shared<Browser>();
    GoogleSignInClient client;
    client.setConfiguration(configuration(browser));
    const GoogleSignInRepositoryImpl repository(std::make_shared<LiveGoogleSignInPerforming>(client));
    EXPECT_FALSE(client.handle(QUrl(QStringLiteral("http://127.0.0.1:1/?code=x&state=y"))));

    browser->handOver = [&client](const QUrl &redirect) {
        // Another path, or another state, is not the redirect of this sign-in.
        QUrl elsewhere = redirect;
        elsewhere.setPath(QStringLiteral("/other"));
        const QUrl forged = withQuery([](QUrlQuery &q) {
            q.removeQueryItem(QStringLiteral("state"));
            q.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
        })(redirect);
        return !client.handle(elsewhere) && !client.handle(forged) && client.handle(redirect);
    };
    const auto signedIn = client.signInAndWait();
    ASSERT_TRUE(signedIn.ok()) << describe(signedIn.error()).toStdString();
    EXPECT_EQ(signedIn.value().subject, QStringLiteral("johndoe"));
    client.signOut();
}

TEST_F(GoogleSignInFlow, ProfileClaimsBecomeTheUser)
{
    // No given or family name: the full name is the first name, the last is empty.
    ASSERT_TRUE(server.command(QStringLiteral(R"(profile {"name":"Plato","email":"plato@example.test"})")));
    auto browser = std::make_shared<Browser>();
    GoogleSignInClient client;
    client.setConfiguration(configuration(browser));
    GoogleSignInRepositoryImpl repository(std::make_shared<LiveGoogleSignInPerforming>(client));
    const auto signedIn = repository.signIn(nullptr);
    ASSERT_TRUE(signedIn.ok());
    EXPECT_EQ(signedIn.value().usrFirstName, QStringLiteral("Plato"));
    EXPECT_EQ(signedIn.value().usrLastName, QString());
    EXPECT_EQ(signedIn.value().usrEmail, QStringLiteral("plato@example.test"));
    client.signOut();
}

TEST_F(GoogleSignInFlow, TokenAnswerWithoutIDToken)
{
    ASSERT_TRUE(server.command(QStringLiteral("omit-id-token")));
    auto browser = std::make_shared<Browser>();
    GoogleSignInClient client;
    client.setConfiguration(configuration(browser));
    const auto signedIn = client.signInAndWait();
    ASSERT_FALSE(signedIn.ok());
    EXPECT_EQ(describe(signedIn.error()), QStringLiteral("The sign-in service returned no ID token"));
    EXPECT_FALSE(client.currentUser());
    EXPECT_FALSE(refreshTokenKept());
}

TEST_F(GoogleSignInFlow, RefreshTokenNoLongerAccepted)
{
    auto browser = std::make_shared<Browser>();
    GoogleSignInClient client;
    client.setConfiguration(configuration(browser));
    ASSERT_TRUE(client.signInAndWait().ok());
    ASSERT_TRUE(refreshTokenKept());
    ASSERT_TRUE(server.command(QStringLiteral("expire-refresh-tokens")));

    // A restart with the refused token restores nothing and forgets it.
    GoogleSignInClient restarted;
    restarted.setConfiguration(configuration(browser));
    const auto restored = restarted.restorePreviousSignIn();
    ASSERT_FALSE(restored.ok());
    EXPECT_EQ(describe(restored.error()), QStringLiteral("The Google sign-in has expired. Please sign in again."));
    EXPECT_FALSE(restarted.currentUser());
    EXPECT_FALSE(refreshTokenKept());

    // The running client finds out when its ID token needs a refresh.
    auto later = configuration(browser);
    later.clock = [] { return QDateTime::currentDateTimeUtc().addSecs(2 * 3600); };
    client.setConfiguration(later);
    GoogleAuthTokenProvider provider(std::make_shared<LiveGoogleAuthSession>(client));
    const auto token = provider.idToken();
    ASSERT_FALSE(token.ok());
    EXPECT_EQ(std::get<GoogleSignInClientError>(token.error()).code, GoogleSignInClientError::Code::signInExpired);
    EXPECT_FALSE(client.currentUser());
    EXPECT_EQ(provider.currentIDToken({}), std::nullopt);
}

// A sign-out while a refresh is under way: the refresh token the server
// rotated in its answer must not reach the keychain afterwards, or the next
// start would sign the user in again.
TEST(GoogleSignInClientRace, SignOutDuringARefreshKeepsNoToken)
{
    const QString clientID = QStringLiteral("tollis-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const auto forget = qScopeGuard([&] { (void)Keychain::remove(KeychainRefreshTokenStore::service, clientID); });

    // A token endpoint that rotates the refresh token with every answer, and
    // holds back every answer after the first until the test lets it go.
    std::mutex mutex;
    std::condition_variable changed;
    int requests = 0;
    bool released = false;
    const auto idToken = [&clientID] {
        const auto part = [](const std::string &text) {
            return QByteArray::fromStdString(text).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
        };
        // Due within the refresh margin, so every token request refreshes.
        const nlohmann::json claims{{"iss", "https://issuer.test"}, {"aud", clientID.toStdString()}, {"sub", "s-1"},
                                    {"exp", QDateTime::currentSecsSinceEpoch() + 60}, {"name", "Ada"}, {"email", "a@x.test"}};
        return part("{}") + '.' + part(claims.dump()) + ".sig";
    };
    httplib::Server server;
    server.Post("/token", [&](const httplib::Request &, httplib::Response &response) {
        std::unique_lock lock(mutex);
        const int number = ++requests;
        changed.notify_all();
        if (number > 1)
            changed.wait(lock, [&] { return released; });
        const nlohmann::json answer{{"id_token", idToken()}, {"refresh_token", "rt-" + std::to_string(number + 1)}};
        response.set_content(answer.dump(), "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::atomic<bool> listenEnded{false};
    std::thread serving([&] {
        server.listen_after_bind();
        listenEnded = true;
    });
    const auto stopServer = qScopeGuard([&] {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        while (!server.is_running() && !listenEnded)
            std::this_thread::yield();
        server.stop();
        serving.join();
    });

    GoogleSignInConfiguration settings;
    settings.clientID = clientID;
    settings.authorizationEndpoint = QUrl(QStringLiteral("http://127.0.0.1:%1/authorize").arg(port));
    settings.tokenEndpoint = QUrl(QStringLiteral("http://127.0.0.1:%1/token").arg(port));
    settings.acceptedIssuers = {QStringLiteral("https://issuer.test")};
    ASSERT_TRUE(Keychain::save(KeychainRefreshTokenStore::service, clientID, "rt-1", QStringLiteral("test")).ok);

    GoogleSignInClient client;
    client.setConfiguration(settings);
    ASSERT_TRUE(client.restorePreviousSignIn().ok());
    ASSERT_EQ(Keychain::read(KeychainRefreshTokenStore::service, clientID).data, QByteArray("rt-2"));

    std::thread refreshing([&client] { (void)client.refreshTokensIfNeeded(); });
    bool refreshAsked = false;
    {
        std::unique_lock lock(mutex);
        refreshAsked = changed.wait_for(lock, std::chrono::seconds(30), [&] { return requests == 2; });
    }
    EXPECT_TRUE(refreshAsked);
    client.signOut();
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    refreshing.join();

    EXPECT_FALSE(client.currentUser());
    EXPECT_FALSE(Keychain::read(KeychainRefreshTokenStore::service, clientID).found());
}

TEST(IDTokenClaimsReading, AnExpiryBeyondAnyDateMakesNoClaims)
{
    const auto token = [](const nlohmann::json &exp) {
        const nlohmann::json claims{{"iss", "i"}, {"aud", "c"}, {"sub", "s"}, {"exp", exp}};
        const auto part = QByteArray::fromStdString(claims.dump()).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
        return QStringLiteral("e30.") + QString::fromLatin1(part) + QStringLiteral(".sig");
    };
    const auto normal = IDTokenClaims::parse(token(1900000000));
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->expiry.toSecsSinceEpoch(), 1900000000);
    EXPECT_FALSE(IDTokenClaims::parse(token(1e300)));
    EXPECT_FALSE(IDTokenClaims::parse(token(-1e300)));
}
