#include "tollisApp.h"

#include "CalendarProviderController.h"
#include "DefaultCalendarStore.h"

#include <CalendarProviderDatabase.h>
#include <EnabledCalendarAccountsStore.h>
#include <LocalRegistryRepositoryImpl.h>

#include <Defaults/Defaults.h>
#include <Notifications/NotificationCenter.h>
#include <Paths/Paths.h>
#include <TestEnvironment.h>
#include <TestFiles.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

#include <mutex>

using tollis::app::DefaultCalendarStore;
using tollis::app::tollisApp;
using tollis::calendarproviders::CalendarProviderDatabase;
using tollis::calendarproviders::ResultEntity;
using tollis::platform::Defaults;
using tollis::platform::NotificationCenter;
using tollis::platform::Paths;

namespace {

// Records the start-up steps in the order they happen, from any thread.
struct StepLog
{
    void add(const QString &step)
    {
        const std::lock_guard lock(mutex);
        steps << step;
    }
    QStringList snapshot()
    {
        const std::lock_guard lock(mutex);
        return steps;
    }
    std::mutex mutex;
    QStringList steps;
};

tollisApp::Services recordingServices(StepLog &log, const QString &clientId, std::function<ResultEntity()> registry)
{
    tollisApp::Services services;
    services.installAlarmDelegate = [&log] { log.add(QStringLiteral("delegate")); };
    services.googleSignIn.clientID = clientId;
    services.configureGoogleSignIn = [&log](const tollis::login::GoogleSignInConfiguration &configuration) -> std::function<void()> {
        log.add(QStringLiteral("configure ") + configuration.clientID);
        return [&log] { log.add(QStringLiteral("restore")); };
    };
    services.handleSignInUrl = [&log](const tollis::login::GoogleSignInConfiguration &, const QUrl &url) {
        log.add(QStringLiteral("url ") + url.toString());
        return false;
    };
    services.makeRegistryDatabase = [&log, registry = std::move(registry)] {
        log.add(QStringLiteral("registry"));
        return registry();
    };
    return services;
}

QString enabledProvidersFile()
{
    return Paths::applicationSupportDirectory() + QStringLiteral("/enabledCalendarProviders.json");
}

TEST(tollisAppTest, registryThatCannotBeOpenedEndsStartUpSilentlyAndRestoreStillFollows)
{
    StepLog log;
    int accountPosts = 0;
    QObject observer;
    NotificationCenter::instance()->observe(NotificationCenter::calendarAccountsDidChange, &observer,
                                            [&](const QVariant &) { ++accountPosts; });

    tollisApp app(recordingServices(log, QStringLiteral("client-1.apps"), [] {
        return ResultEntity::infrastructureFailure(QStringLiteral("keyring locked"));
    }));

    // The restore is queued: nothing of it has happened when start-up returns.
    EXPECT_EQ(log.snapshot(), (QStringList{QStringLiteral("delegate"), QStringLiteral("configure client-1.apps"),
                                           QStringLiteral("registry")}));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return app.isRestoreFinished(); }));
    EXPECT_EQ(log.snapshot().constLast(), QStringLiteral("restore"));

    EXPECT_FALSE(QFile::exists(enabledProvidersFile()));
    EXPECT_EQ(accountPosts, 0);
}

TEST(tollisAppTest, startUpRewritesBothMirrorsAndPostsBeforeTheRestoreStarts)
{
    using namespace tollis::calendarproviders;
    {
        // One enabled account from an earlier run, whose mirrors are gone.
        const auto database = CalendarProviderDatabase::make().dataAs<CalendarProviderDatabase>();
        ASSERT_TRUE(database);
        tollis::app::CalendarProviderController(
            CalendarProviderRegistryApplication(std::make_shared<LocalRegistryRepositoryImpl>(*database)), [] {})
            .add(AccountProviderEnum::eventKit);
        QFile::remove(enabledProvidersFile());
        QFile::remove(EnabledCalendarAccountsStore::fileURL());
    }

    StepLog log;
    int accountPosts = 0;
    QObject observer;
    NotificationCenter::instance()->observe(NotificationCenter::calendarAccountsDidChange, &observer, [&](const QVariant &) {
        ++accountPosts;
        log.add(QStringLiteral("posted"));
    });

    tollisApp app(recordingServices(log, QStringLiteral("client-1.apps"), [] { return CalendarProviderDatabase::make(); }));

    EXPECT_EQ(log.snapshot(), (QStringList{QStringLiteral("delegate"), QStringLiteral("configure client-1.apps"),
                                           QStringLiteral("registry"), QStringLiteral("posted")}));
    EXPECT_TRUE(QFile::exists(enabledProvidersFile()));
    EXPECT_TRUE(QFile::exists(EnabledCalendarAccountsStore::fileURL()));
    EXPECT_EQ(EnabledCalendarAccountsStore::load(), QSet<AccountProviderEnum>{AccountProviderEnum::eventKit});
    ASSERT_TRUE(tollis::test::waitUntil([&] { return app.isRestoreFinished(); }));
    EXPECT_EQ(log.snapshot().constLast(), QStringLiteral("restore"));
    EXPECT_EQ(accountPosts, 1);
}

// A settings file holding one value nested 100,000 levels deep once crashed
// every launch. The launch now starts with defaults, the damaged file is kept
// aside whole, and the next setting starts a new file.
TEST(tollisAppTest, launchOverADeeplyNestedSettingsFileStartsWithDefaults)
{
    const Defaults settings = Defaults::standard();
    const QByteArray deep = "{\"defaultCalendarIdentifier\": \"work\", \"x\": " + QByteArray(100000, '[')
        + QByteArray(100000, ']') + "}";
    ASSERT_TRUE(tollis::test::writeFile(settings.fileName(), deep));

    StepLog log;
    tollisApp app(recordingServices(log, QString(), [] { return CalendarProviderDatabase::make(); }));

    const QDir folder = QFileInfo(settings.fileName()).absoluteDir();
    const QStringList aside = folder.entryList({QStringLiteral("Tollis.json.unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(tollis::test::readFile(folder.filePath(aside.first())) == deep);
    EXPECT_FALSE(QFileInfo::exists(settings.fileName()));
    EXPECT_EQ(DefaultCalendarStore::load(), std::nullopt);

    DefaultCalendarStore::save(QStringLiteral("home"));
    EXPECT_EQ(DefaultCalendarStore::load(), QStringLiteral("home"));
    EXPECT_EQ(folder.entryList({QStringLiteral("Tollis.json*")}, QDir::Files).size(), 2);
}

TEST(tollisAppTest, emptyClientIdentifierConfiguresNoSignInAndDropsOpenedUrls)
{
    StepLog log;
    tollisApp app(recordingServices(log, QString(), [] { return ResultEntity::infrastructureFailure(QStringLiteral("no store")); }));
    app.openUrl(QUrl(QStringLiteral("http://127.0.0.1:8123/callback?code=abc")));
    // A restore or sign-in set off would have run by now.
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());

    EXPECT_EQ(log.snapshot(), (QStringList{QStringLiteral("delegate"), QStringLiteral("registry")}));
    EXPECT_FALSE(app.isRestoreFinished());
}

TEST(tollisAppTest, openedUrlsGoToSignInOnlyWhenTheyAreUrls)
{
    StepLog log;
    tollisApp app(recordingServices(log, QStringLiteral("client-1.apps"), [] { return ResultEntity::infrastructureFailure({}); }));
    app.openUrl(QUrl(QStringLiteral("--verbose")));
    app.openUrl(QUrl(QStringLiteral("http://127.0.0.1:8123/callback?code=abc")));
    app.openUrl(QUrl(QStringLiteral("http://127.0.0.1:8123/callback?code=abc")));

    const QStringList urls = log.snapshot().filter(QStringLiteral("url "));
    EXPECT_EQ(urls, (QStringList{QStringLiteral("url http://127.0.0.1:8123/callback?code=abc"),
                                 QStringLiteral("url http://127.0.0.1:8123/callback?code=abc")}));
}

// A second start while a copy holds the instance lock: a copy that answers
// takes over; one that is quitting (it no longer answers) is waited for and
// this start goes on once it let go; one that neither answers nor ends is
// given up on.
TEST(tollisAppTest, aStartHandsOverToARunningCopyAndWaitsForOneThatIsQuitting)
{
    const QString path = tollis::test::testHome() + QStringLiteral("/tollis.lock");
    QLockFile running(path);
    ASSERT_TRUE(running.tryLock(0));

    QLockFile second(path);
    int asked = 0;
    EXPECT_FALSE(tollisApp::takeInstanceLock(second, [&] { return ++asked > 0; }));
    EXPECT_EQ(asked, 1);

    // A copy that answers only when asked again: the start asks again while
    // it waits (without that, it would wait the whole minute unanswered).
    asked = 0;
    EXPECT_FALSE(tollisApp::takeInstanceLock(second, [&] { return ++asked == 2; }, 60000));
    EXPECT_EQ(asked, 2) << "asked again while waiting";
    EXPECT_FALSE(second.isLocked());

    // One that neither answers nor ends is given up on.
    asked = 0;
    EXPECT_FALSE(tollisApp::takeInstanceLock(second, [&] { return ++asked < 0; }, 300));
    EXPECT_GE(asked, 1);
    EXPECT_FALSE(second.isLocked());

    // The quitting copy ends its last write while the start waits.
    asked = 0;
    EXPECT_TRUE(tollisApp::takeInstanceLock(second, [&] {
        if (++asked == 2)
            running.unlock();
        return false;
    }));
    EXPECT_TRUE(second.isLocked());
}

} // namespace
