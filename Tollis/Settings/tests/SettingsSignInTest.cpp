// Google sign-in from the profile chip against a real OpenID Connect server
// on loopback (oauth2-mock-server, which checks PKCE and says whether a
// client secret came) and a loopback backend: the user registered and
// stored, the help message sent with the signed-in user's token, the logout
// that forgets the kept sign-in, and the client secret going to the token
// endpoint only, never to any output or the request log.
#include "AccountFixtures.h"
#include "OAuthTestServer.h"
#include "TestBackend.h"
#include "UserProfileChipViewModel.h"
#include "UserSettingsViewModel.h"

#include <GoogleSignInClient.h>
#include <KeychainRefreshTokenStore.h>
#include <Keychain/Keychain.h>
#include <Notifications/NotificationCenter.h>
#include <Paths/Paths.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>

#include <QFile>
#include <QLoggingCategory>
#include <QUuid>
#include <QWindow>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using tollis::app::UserAccountServices;
using tollis::app::UserProfileChipViewModel;
using tollis::app::UserSettingsViewModel;
using tollis::login::GoogleSignInClient;
using tollis::login::GoogleSignInConfiguration;
using tollis::login::KeychainRefreshTokenStore;
using tollis::login::UserEntity;
using tollis::login::test::Browser;
using tollis::login::test::OAuthServer;
using tollis::login::test::TestBackend;
using tollis::platform::Keychain;
using tollis::platform::NotificationCenter;

namespace {

// Everything the process writes to its standard output and error while it
// lives, kept in a file.
class CapturedOutput
{
public:
    // Flushes C stdio first, so text buffered before the capture does not land in the file. Then
    // it keeps copies of descriptors 1 and 2 and points both at a temporary file.
    CapturedOutput()
    {
        std::fflush(nullptr);
        m_file = std::tmpfile();
        m_out = dup(STDOUT_FILENO);
        m_err = dup(STDERR_FILENO);
        dup2(fileno(m_file), STDOUT_FILENO);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    // Restores the descriptors when stop was never called.
    ~CapturedOutput() { stop(); }

    // Flushes, restores the original descriptors, then reads the whole file in 4096-byte chunks. A
    // second call returns the text already read, because the file has been closed and cleared.
    QByteArray stop()
    {
        if (!m_file)
            return m_text;
        std::fflush(nullptr);
        dup2(m_out, STDOUT_FILENO);
        dup2(m_err, STDERR_FILENO);
        close(m_out);
        close(m_err);
        std::rewind(m_file);
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            m_text.append(buffer, qsizetype(read));
        std::fclose(m_file);
        m_file = nullptr;
        return m_text;
    }

private:
    std::FILE *m_file = nullptr;
    int m_out = -1;
    int m_err = -1;
    QByteArray m_text;
};

// The backend's registration answer. The chip's user must equal it field by field.
const std::string registeredUser =
    R"({"usrId":"srv-42","usrFirstName":"Ada","usrLastName":"Lovelace","usrEmail":"ada@example.test","usrIsGoogleAccount":true})";
// The backend's answer to the help message, which lets the sheet show its sent alert.
const std::string supportAnswer = R"({"supId":"1","supUserId":"srv-42","supType":"t","supDate":"2026-01-02T03:04:05Z","supMessage":"m"})";

class SettingsSignInTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Without Node the mock server cannot run, so the test is skipped rather than failed.
        if (const auto missing = tollis::login::test::nodeMissing())
            GTEST_SKIP() << missing->toStdString();
        QString problem;
        ASSERT_TRUE(tollis::login::test::ensureInstalled(problem)) << problem.toStdString();
        ASSERT_TRUE(server.start()) << "the OpenID Connect server did not start";
        // Counts every account-changed post. m_guard is the observer, and it lives exactly as long
        // as the fixture.
        NotificationCenter::instance()->observe(NotificationCenter::userAccountDidChange, &m_guard,
                                                [this](const QVariant &) { ++accountPosts; });
    }

    void TearDown() override
    {
        // Signs the shared client out and removes this run's kept refresh token, so no sign-in
        // outlives the test.
        GoogleSignInClient::shared().signOut();
        (void)Keychain::remove(KeychainRefreshTokenStore::service, clientID);
    }

    // The chip's collaborators: the loopback sign-in with a secret, the
    // loopback backend, the request log on.
    UserAccountServices services(const std::shared_ptr<Browser> &browser)
    {
        // Recording services: the recorder notes URLs opened outside the sign-in browser, among
        // other things.
        UserAccountServices chipServices = tollis::test::recordingServices(recorder);
        GoogleSignInConfiguration &signIn = chipServices.googleSignIn;
        signIn.clientID = clientID;
        signIn.clientSecret = clientSecret;
        signIn.authorizationEndpoint = server.url(QStringLiteral("/authorize"));
        signIn.tokenEndpoint = server.url(QStringLiteral("/token"));
        // The only issuer accepted: the mock server's base URL.
        signIn.acceptedIssuers = {server.url(QString()).toString()};
        signIn.signInTimeout = std::chrono::seconds(20);
        signIn.openBrowser = [browser](const QUrl &url) { return browser->open(url); };
        chipServices.apiBaseURL = backend.baseURL().toString();
        // Turns on the request log, which is later read from Logs/network.log.
        chipServices.networkLogging = true;
        chipServices.presentingWindow = [this] { return &window; };
        return chipServices;
    }

    // Waits for the chip to load, then starts Google sign-in. The sign-in must be running right
    // after the call and end within 30 s. Returns null on any failed wait, but returns the chip
    // even when the sign-in ended in an error.
    std::unique_ptr<UserProfileChipViewModel> signedInChip(const UserAccountServices &chipServices)
    {
        auto chip = std::make_unique<UserProfileChipViewModel>(chipServices);
        if (!tollis::test::waitUntil([&] { return chip->isLoaded(); }))
            return nullptr;
        chip->signInWithGoogle();
        if (!chip->isSigningInWithGoogle()
            || !tollis::test::waitUntil([&] { return !chip->isSigningInWithGoogle(); }, 30000))
            return nullptr;
        return chip;
    }

    OAuthServer server;
    TestBackend backend;
    QWindow window;
    std::shared_ptr<tollis::test::AccountRecorder> recorder = std::make_shared<tollis::test::AccountRecorder>();
    // Unique per fixture, so keychain entries and searches for the secret cannot collide with
    // other runs.
    const QString clientID = QStringLiteral("tollis-settings-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString clientSecret = QStringLiteral("settings-secret-") + QUuid::createUuid().toString(QUuid::Id128);
    int accountPosts = 0;

private:
    QObject m_guard;
};

TEST_F(SettingsSignInTest, signInRegistersTheUserAndTheSecretReachesOnlyTheTokenEndpoint)
{
    // All debug categories on, so the capture sees as much output as the process can write.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    // Capture starts before any sign-in, so everything the flow prints is searched for the secret.
    CapturedOutput output;
    backend.answer(200, registeredUser);

    // Sign-in and registration: the backend's user is stored and shown.
    const auto chip = signedInChip(services(std::make_shared<Browser>()));
    ASSERT_TRUE(chip);
    EXPECT_FALSE(chip->hasGoogleSignInError());
    EXPECT_TRUE(chip->hasExistingUser());
    EXPECT_EQ(chip->user(), (UserEntity{QStringLiteral("srv-42"), QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                                        QStringLiteral("ada@example.test"), true}));
    EXPECT_EQ(tollis::test::storedUser(), chip->user());
    EXPECT_EQ(chip->fullName(), QStringLiteral("Ada Lovelace"));
    EXPECT_FALSE(chip->hasLocalData());
    // One account-changed post, from the stored registration.
    EXPECT_EQ(accountPosts, 1);
    // So far only the registration request has reached the backend.
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(backend.requests()[0].method, "POST");
    EXPECT_EQ(backend.requests()[0].target, "/v0/users");
    // The mock server reports one authorization-code grant that carried the secret.
    EXPECT_EQ(server.tokenRequestSecrets(), QStringList{QStringLiteral("authorization_code secret=yes")});

    // A help message goes out with the signed-in user's token, which is
    // refreshed first when near its expiry, the secret with it.
    GoogleSignInConfiguration later = GoogleSignInClient::shared().configuration();
    // The clock is moved 3540 s ahead, so the kept token counts as near its expiry, and sending
    // refreshes it first.
    later.clock = [] { return QDateTime::currentDateTimeUtc().addSecs(3600 - 60); };
    GoogleSignInClient::shared().setConfiguration(later);
    backend.answer(200, supportAnswer);
    UserSettingsViewModel sheet;
    sheet.setHost(chip.get());
    // Leading spaces and the trailing newline must be trimmed before sending.
    sheet.setHelpMessage(QStringLiteral("  The widget shows yesterday.\n"));
    sheet.sendHelpMessage();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return sheet.isShowingHelpSentAlert(); }, 15000));
    EXPECT_TRUE(sheet.helpMessage().isEmpty());
    // No URL was opened, so the refresh needed no browser.
    EXPECT_TRUE(recorder->openedUrls().isEmpty());
    ASSERT_EQ(backend.requests().size(), 2u);
    EXPECT_EQ(backend.requests()[1].target, "/v0/support");
    EXPECT_EQ(nlohmann::json::parse(backend.requests()[1].body).at("supMessage"), "The widget shows yesterday.")
        << "the use case trims what the window passes as typed";
    // The last grant is the refresh, and it carried the secret too.
    EXPECT_EQ(server.tokenRequestSecrets().last(), QStringLiteral("refresh_token secret=yes"));

    // Logging out signs out of Google: nothing is kept for the next start.
    ASSERT_TRUE(Keychain::read(KeychainRefreshTokenStore::service, clientID).found());
    chip->logout();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !chip->isLoggingOut(); }));
    EXPECT_TRUE(chip->logoutFailureText().isEmpty());
    EXPECT_FALSE(Keychain::read(KeychainRefreshTokenStore::service, clientID).found());
    EXPECT_FALSE(tollis::test::storedUser());
    // Logout sends the second account-changed post and clears the stored user and the kept token.
    EXPECT_EQ(accountPosts, 2);

    // The secret is in no output of the process, the request log or the
    // server's own lines.
    const QByteArray printed = output.stop();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_FALSE(printed.isEmpty()) << "the capture saw the process's output";
    EXPECT_FALSE(printed.contains(clientSecret.toUtf8()));
    // The request log written because networkLogging was on; it must hold the support request but
    // not the secret.
    QFile log(tollis::platform::Paths::applicationSupportDirectory() + QStringLiteral("/Logs/network.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    EXPECT_TRUE(logged.contains("/v0/support"));
    EXPECT_FALSE(logged.contains(clientSecret.toUtf8()));
    EXPECT_FALSE(server.output().contains(clientSecret));
}

TEST_F(SettingsSignInTest, registrationThatFailsShowsTheErrorLineAndStoresNothing)
{
    // Registration fails with a server error, after Google sign-in itself succeeded.
    backend.answer(500, R"({"error":"down"})");
    const auto chip = signedInChip(services(std::make_shared<Browser>()));
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->hasGoogleSignInError());
    EXPECT_FALSE(chip->hasExistingUser());
    EXPECT_FALSE(tollis::test::storedUser());
    // No account-changed post, since nothing was stored.
    EXPECT_EQ(accountPosts, 0);
    UserSettingsViewModel sheet;
    sheet.setHost(chip.get());
    // Without a user, the sheet shows the setup chooser along with the chip's error.
    EXPECT_TRUE(sheet.isShowingSetupChooser());
    EXPECT_TRUE(sheet.hasGoogleSignInError());

    // The next attempt clears the error while it runs.
    backend.answer(200, registeredUser);
    // The error clears and signing-in starts as soon as the call returns, before the flow
    // finishes.
    chip->signInWithGoogle();
    EXPECT_FALSE(sheet.hasGoogleSignInError());
    EXPECT_TRUE(sheet.isSigningInWithGoogle());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !chip->isSigningInWithGoogle(); }, 30000));
    EXPECT_FALSE(sheet.hasGoogleSignInError());
    // The second attempt registers the user, and the sheet shows the backend's email.
    EXPECT_TRUE(sheet.hasExistingUser());
    EXPECT_TRUE(sheet.showsEmailField());
    EXPECT_EQ(sheet.email(), QStringLiteral("ada@example.test"));
}

} // namespace
