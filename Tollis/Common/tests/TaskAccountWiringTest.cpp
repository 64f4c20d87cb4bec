/*
 * Tests TaskAccountWiring::load, which runs its steps in order and reports the step it stopped at
 * in Stop and failure. Each test works through the user database and a seam set that differs from
 * the defaults only in the backend address. The tests check the stop, the parsed user id, and
 * whether a project query succeeds. They also check whether Tasks.*.strova files appeared on disk,
 * which shows whether local stores were opened. The stop cases also show that a failed load leaves
 * no local stores behind.
 */
#include "TaskAccountWiring.h"

#include <TestEnvironment.h>
#include <UserDatabase.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using tollis::app::TaskAccountWiring;
using tollis::login::UserDatabase;
using tollis::login::UserEntity;
using Stop = TaskAccountWiring::Stop;

namespace {

// Starts from the default seams and replaces only the backend address, so every other step keeps
// its default.
TaskAccountWiring::Seams seamsWithBase(const QString &base)
{
    TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
    seams.apiBaseURL = [base] { return base; };
    return seams;
}

void store(const UserEntity &user)
{
    // A failing ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE(UserDatabase().save(user).result);
}

bool hasLocalTaskStores()
{
    // Local stores count as opened once any Tasks.*.strova file exists in the test data home's
    // Tollis folder.
    return !QDir(tollis::test::dataHome() + "/Tollis").entryList({"Tasks.*.strova"}, QDir::Files).isEmpty();
}

// Lists the user's projects through the loaded use cases; local stores
// answer at once, a backend at an unreachable address fails.
bool listsProjects(const TaskAccountWiring::Loaded &loaded)
{
    return loaded.applications->projects.getAllProjects(*loaded.userId).result;
}

} // namespace

TEST(TaskAccountWiringTest, stopsAtTheFirstMissingStepAndSaysWhere)
{
    // No user has been saved yet, so load stops before any user or id exists.
    const TaskAccountWiring::Loaded none = TaskAccountWiring::load(seamsWithBase("https://api.example.invalid"));
    EXPECT_EQ(none.stop, Stop::noUser);
    EXPECT_FALSE(none.userId);

    // Wrapping the default id in braces gives a user that is found but whose id load refuses as
    // badUserId.
    UserEntity braces;
    braces.usrId = "{" + braces.usrId + "}";
    store(braces);
    const TaskAccountWiring::Loaded bad = TaskAccountWiring::load(seamsWithBase("https://api.example.invalid"));
    EXPECT_EQ(bad.stop, Stop::badUserId);
    ASSERT_TRUE(bad.user);
    EXPECT_FALSE(bad.userId);

    TaskAccountWiring::Seams broken = seamsWithBase("https://api.example.invalid");
    // A failing database factory stops load at noUserStore, before any user is read.
    broken.makeUserDatabase = [] { return tollis::calendarproviders::ResultEntity::infrastructureFailure("no store"); };
    EXPECT_EQ(TaskAccountWiring::load(broken).stop, Stop::noUserStore);
    // None of the three stops opened a local store.
    EXPECT_FALSE(hasLocalTaskStores());
}

TEST(TaskAccountWiringTest, aLocalAccountGetsTheLocalStores)
{
    UserEntity user;
    user.usrFirstName = "Ana";
    store(user);
    const TaskAccountWiring::Loaded loaded = TaskAccountWiring::load(seamsWithBase("https://api.example.invalid"));
    ASSERT_TRUE(loaded.succeeded()) << qPrintable(loaded.failure);
    // The loaded id is the one parsed from the saved user's usrId.
    EXPECT_EQ(loaded.userId, QUuid::fromString(user.usrId));
    EXPECT_TRUE(listsProjects(loaded));
    EXPECT_TRUE(hasLocalTaskStores());
}

TEST(TaskAccountWiringTest, aGoogleAccountUsesTheBackendOnlyWithAUsableAddress)
{
    UserEntity user;
    user.usrIsGoogleAccount = true;
    store(user);

    // Only a scheme with a host passes. Free text, a scheme with no host, and an empty string all
    // stop at factoryFailed.
    struct Row { const char *base; bool succeeds; } const rows[] = {
        {"https://api.example.invalid", true},
        {"not an address", false},
        {"https://", false},
        {"", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.base);
        const TaskAccountWiring::Loaded loaded = TaskAccountWiring::load(seamsWithBase(QString::fromUtf8(row.base)));
        EXPECT_EQ(loaded.succeeded(), row.succeeds);
        // The id is set on failing rows too, because it is read before the factory runs.
        EXPECT_EQ(loaded.userId, QUuid::fromString(user.usrId)) << "the id is read before the factory runs";
        if (row.succeeds)
            EXPECT_FALSE(listsProjects(loaded)) << "the backend, not the local stores, answers";
        else {
            EXPECT_EQ(loaded.stop, Stop::factoryFailed);
            EXPECT_EQ(loaded.failure, QStringLiteral("No hay conexión configurada para la cuenta de Google"));
        }
    }
    EXPECT_FALSE(hasLocalTaskStores()) << "a Google account never opens the local stores";
}
