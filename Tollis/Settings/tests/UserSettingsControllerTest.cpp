// The settings controllers over the real user store, and over stand-in
// repositories where a layered failure must be chosen: the flags they
// return, the one log line of a failed save or send, and what a logout
// reports it left behind.
#include "SupportController.h"
#include "UserSettingsController.h"

#include <GoogleSignInRepository.h>
#include <LocalUserRepositoryImpl.h>
#include <SupportApplication.h>
#include <UserDatabase.h>

#include <gtest/gtest.h>

using tollis::app::SupportController;
using tollis::app::UserSettingsController;
using tollis::calendarproviders::ResultEntity;
using namespace tollis::login;

namespace {

// The log lines a controller wrote.
struct LogLines
{
    // Lines in the order the controller wrote them.
    QStringList lines;
    // The controller passes each message as a function, and this sink calls it straight away. It
    // captures this, so the LogLines must outlive every use of the controller, as the local
    // variables in these tests do.
    UserSettingsController::Log log()
    {
        return [this](const std::function<QString()> &message) { lines << message(); };
    }
};

// A repository answering with a result the test chose.
struct AnsweringUsers final : UserRepository
{
    // Returned unchanged by every method below.
    ResultEntity answer;
    ResultEntity get() override { return answer; }
    ResultEntity save(const UserEntity &) override { return answer; }
    ResultEntity delete_() override { return answer; }
};

struct AnsweringSupport final : SupportRepository
{
    ResultEntity answer;
    // Counts calls, so a test can show that a refused message never reaches the repository.
    int sends = 0;
    ResultEntity send(const QString &) override
    {
        ++sends;
        return answer;
    }
};

// Only the outcome of signOut can be chosen; signIn always answers notSignedIn.
struct KeptSignIn final : GoogleSignInRepository
{
    bool signOutSucceeds = true;
    GoogleSignInResult<UserEntity> signIn(QWindow *) override { return GoogleSignInRepositoryError::notSignedIn; }
    bool handle(const QUrl &) override { return false; }
    bool signOut() override { return signOutSucceeds; }
    void restorePreviousSignIn() override {}
};

const UserEntity ada{QStringLiteral("11111111-2222-3333-4444-555555555555"), QStringLiteral("Ada"), QStringLiteral("Lovelace"),
                     QString(), false};

LoginApplication localLogin()
{
    // The real local user repository over the real user database, with nullptr for both other
    // dependencies, so there is no Google sign-in.
    return LoginApplication(std::make_shared<LocalUserRepositoryImpl>(UserDatabase()), nullptr, nullptr);
}

// The reason taken is the first present layer: domain, database, infrastructure, application,
// controller, then the plain message. Assigning even an empty text makes a layer present.
TEST(UserSettingsControllerTest, failureReasonTakesTheFirstPresentLayerInItsOwnOrder)
{
    struct Case
    {
        const char *name;
        // Each lambda assigns the lower-priority field first, so the choice cannot simply be
        // following assignment order.
        std::function<void(ResultEntity &)> fill;
        QString reason;
    };
    const Case cases[] = {
        {"nothing at all", [](ResultEntity &) {}, QString()},
        {"the plain message only", [](ResultEntity &r) { r.message = QStringLiteral("plain"); }, QStringLiteral("plain")},
        {"domain before database",
         [](ResultEntity &r) {
             r.databaseMessage = QStringLiteral("database");
             r.domainMessage = QStringLiteral("domain");
         },
         QStringLiteral("domain")},
        {"a present empty domain text wins",
         [](ResultEntity &r) {
             r.domainMessage = QString();
             r.infrastructureMessage = QStringLiteral("sin conexión");
         },
         QString()},
        {"database before infrastructure",
         [](ResultEntity &r) {
             r.infrastructureMessage = QStringLiteral("infrastructure");
             r.databaseMessage = QStringLiteral("database");
         },
         QStringLiteral("database")},
        {"infrastructure before application",
         [](ResultEntity &r) {
             r.applicationMessage = QStringLiteral("application");
             r.infrastructureMessage = QStringLiteral("infrastructure");
         },
         QStringLiteral("infrastructure")},
        {"application before controller",
         [](ResultEntity &r) {
             r.controllerMessage = QStringLiteral("controller");
             r.applicationMessage = QStringLiteral("application");
         },
         QStringLiteral("application")},
        {"controller before the plain message",
         [](ResultEntity &r) {
             r.message = QStringLiteral("plain");
             r.controllerMessage = QStringLiteral("controller");
             r.stackTrace = QStringLiteral("never read");
         },
         QStringLiteral("controller")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A default ResultEntity counts as a failure, so every case, even "nothing at all", makes
        // both calls fail.
        ResultEntity failure;
        c.fill(failure);

        auto users = std::make_shared<AnsweringUsers>();
        users->answer = failure;
        LogLines saveLog;
        EXPECT_FALSE(UserSettingsController(LoginApplication(users, nullptr, nullptr), saveLog.log()).save(ada));
        // Exactly one line per failure: prefix plus reason. An empty reason leaves the prefix with
        // its trailing space.
        EXPECT_EQ(saveLog.lines, QStringList{QStringLiteral("UserSettingsController.save failed: ") + c.reason});

        auto support = std::make_shared<AnsweringSupport>();
        support->answer = failure;
        LogLines sendLog;
        // SupportController picks its reason by the same layer order, under its own prefix.
        EXPECT_FALSE(SupportController(SupportApplication(support), sendLog.log()).sendMessage(QStringLiteral("help")));
        EXPECT_EQ(sendLog.lines, QStringList{QStringLiteral("SupportController.sendMessage failed: ") + c.reason});
    }
}

TEST(UserSettingsControllerTest, getUserAndSaveOverTheRealUserStore)
{
    LogLines log;
    const UserSettingsController controller(localLogin(), log.log());

    // Nothing stored: an empty user with a new identifier on every call.
    const auto first = controller.getUser();
    const auto second = controller.getUser();
    EXPECT_FALSE(first.exists);
    EXPECT_TRUE(first.user.usrFirstName.isEmpty());
    EXPECT_EQ(first.user.usrId.size(), 36);
    EXPECT_NE(first.user.usrId, second.user.usrId);

    // A blank first name is refused by the use case, and logged.
    UserEntity blank = ada;
    // A first name made only of blanks and tabs counts as empty and is refused.
    blank.usrFirstName = QStringLiteral(" \t ");
    EXPECT_FALSE(controller.save(blank));
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("UserSettingsController.save failed: The first name cannot be empty")});

    // Names are stored exactly as typed.
    UserEntity spaced = ada;
    // The padded name passes the check and is stored with its spaces.
    spaced.usrFirstName = QStringLiteral(" Ada ");
    EXPECT_TRUE(controller.save(spaced));
    const auto stored = controller.getUser();
    EXPECT_TRUE(stored.exists);
    EXPECT_EQ(stored.user, spaced);
    // Still one line, since a successful save logs nothing.
    EXPECT_EQ(log.lines.size(), 1);

    // Stored bytes that do not decode read as no user.
    ASSERT_TRUE(UserDatabase().userDefaults().setData(UserDatabase::userDefaultsKey, QByteArrayLiteral("{\"usrId\": 7}")));
    const auto unreadable = controller.getUser();
    EXPECT_FALSE(unreadable.exists);
    EXPECT_TRUE(unreadable.user.usrFirstName.isEmpty());
}

TEST(UserSettingsControllerTest, blankHelpMessageIsNeitherSentNorSilent)
{
    auto support = std::make_shared<AnsweringSupport>();
    support->answer = ResultEntity::success();
    LogLines log;
    const SupportController controller(SupportApplication(support), log.log());
    // A message of only whitespace is refused before the repository is reached.
    EXPECT_FALSE(controller.sendMessage(QStringLiteral(" \n\t\n")));
    EXPECT_EQ(support->sends, 0);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("SupportController.sendMessage failed: The message cannot be empty")});
    // A padded message is accepted and sent once.
    EXPECT_TRUE(controller.sendMessage(QStringLiteral("  help  ")));
    EXPECT_EQ(support->sends, 1);
    EXPECT_EQ(log.lines.size(), 1);
}

TEST(UserSettingsControllerTest, logoutReportsWhatItLeftAndLogsNothing)
{
    struct Case
    {
        const char *name;
        bool withGoogle;
        bool signOutSucceeds;
        bool userStoreWorks;
        bool signedOut;
        bool removed;
    };
    // The sign-in counts as removed when there is no Google account, or when its signOut succeeds;
    // only a refused signOut with Google present clears it.
    const Case cases[] = {
        {"local account", false, true, true, true, true},
        {"Google account", true, true, true, true, true},
        {"the keychain keeps the sign-in", true, false, true, false, true},
        {"the user store refuses", true, true, false, true, false},
        {"both refuse", true, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<UserRepository> users;
        if (c.userStoreWorks) {
            users = std::make_shared<LocalUserRepositoryImpl>(UserDatabase());
            // The real store gets a user first, so the logout's delete has something to remove.
            ASSERT_TRUE(users->save(ada).result);
        } else {
            auto refusing = std::make_shared<AnsweringUsers>();
            // This repository answers every call with a database failure.
            refusing->answer = ResultEntity::databaseFailure(QStringLiteral("The user could not be removed from the settings file"));
            users = refusing;
        }
        auto google = std::make_shared<KeptSignIn>();
        google->signOutSucceeds = c.signOutSucceeds;
        LogLines log;
        const auto outcome =
            UserSettingsController(LoginApplication(users, c.withGoogle ? google : nullptr, nullptr), log.log()).logout();
        EXPECT_EQ(outcome.signedOutOfGoogle, c.signedOut);
        EXPECT_EQ(outcome.userRemoved, c.removed);
        EXPECT_EQ(outcome.succeeded(), c.signedOut && c.removed);
        // Unlike save and send, logout writes no log line even when a step fails.
        EXPECT_TRUE(log.lines.isEmpty());
    }
}

} // namespace
