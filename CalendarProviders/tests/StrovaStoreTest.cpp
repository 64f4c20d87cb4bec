// The encrypted store's classes against the real keyring (the test command's
// private Secret Service) and real SQLCipher files in the test's folder.
#include "StrovaDatabaseOpener.h"
#include "StrovaEncryptedConfigurationFactory.h"
#include "StrovaEncryptionKeyStore.h"

#include "StrovaTestSupport.h"

#include "Keychain/Keychain.h"
#include "Paths/Paths.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <sqlcipher/sqlite3.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

using namespace tollis::calendarproviders;
using tollis::platform::Keychain;
using tollis::platform::Paths;
using namespace tollis::calendarproviders::test;

// ---- keys -------------------------------------------------------------------

TEST(StrovaEncryptionKeyStore, MakesOneKeyItemPerServiceAndReturnsItOnLaterCalls)
{
    // freshService gives a name no earlier case has used, so the first call has to create the key
    // rather than find one.
    const QString service = freshService();
    const ResultEntity first = StrovaEncryptionKeyStore::loadOrCreateKey(service);
    ASSERT_TRUE(first.result) << first.failureText().toStdString();
    const QByteArray key = first.dataAs<QByteArray>().value_or(QByteArray());
    EXPECT_EQ(key.size(), 64);

    // The key is kept as the item StrovaEncryptionKey of the service, holding exactly the bytes
    // the call returned.
    const auto item = Keychain::read(service, QStringLiteral("StrovaEncryptionKey"));
    ASSERT_TRUE(item.found());
    EXPECT_EQ(item.data, key);

    // A second call for the same service returns the stored key, and another service gets a
    // different one.
    EXPECT_EQ(StrovaEncryptionKeyStore::loadOrCreateKey(service).dataAs<QByteArray>(), key);
    EXPECT_NE(StrovaEncryptionKeyStore::loadOrCreateKey(freshService()).dataAs<QByteArray>(), key);
}

// The barrier releases all eight threads together, so their first calls race. Every thread must
// get the same key, and it must be the one in the keychain, so no racing caller overwrote
// another's item.
TEST(StrovaEncryptionKeyStore, ConcurrentFirstCallsForOneServiceMakeOneKey)
{
    const QString service = freshService();
    constexpr int threads = 8;
    std::barrier start(threads);
    std::vector<QByteArray> keys(threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            start.arrive_and_wait();
            keys[i] = StrovaEncryptionKeyStore::loadOrCreateKey(service).dataAs<QByteArray>().value_or(QByteArray());
        });
    }
    for (auto &w : workers)
        w.join();
    for (const QByteArray &k : keys)
        EXPECT_EQ(k, keys[0]);
    EXPECT_EQ(keys[0].size(), 64);
    EXPECT_EQ(Keychain::read(service, QStringLiteral("StrovaEncryptionKey")).data, keys[0]);
}

TEST(StrovaEncryptionKeyStore, AStoredKeyOfAnotherLengthFailsAndIsKept)
{
    const QString service = freshService();
    // A 5-byte item put in place directly, as if a shorter key had been stored earlier.
    ASSERT_TRUE(Keychain::save(service, QStringLiteral("StrovaEncryptionKey"), QByteArray("short")).ok);

    const ResultEntity r = StrovaEncryptionKeyStore::loadOrCreateKey(service);
    EXPECT_FALSE(r.result);
    EXPECT_FALSE(r.data.has_value());
    // The call fails without data and names both lengths, and the check at the next line shows the
    // item was neither used nor replaced.
    EXPECT_EQ(r.databaseMessage.value_or(QString()).toStdString(),
              "The stored encryption key is 5 bytes long instead of 64; refusing to use or replace it");
    EXPECT_EQ(Keychain::read(service, QStringLiteral("StrovaEncryptionKey")).data, QByteArray("short"));

    // The configuration factory passes the text on in its own slot.
    const ResultEntity made = StrovaEncryptedConfigurationFactory::make(service, 1, {});
    EXPECT_FALSE(made.result);
    EXPECT_EQ(made.infrastructureMessage, r.databaseMessage);
}

// Run by the next test in several processes at once: makes the key of the
// service it is given and prints a digest of it (never the key itself).
TEST(StrovaEncryptionKeyStoreHelper, PrintKeyDigest)
{
    // Without the variable the helper skips, so an ordinary run creates no key for it.
    const QString service = qEnvironmentVariable("TOLLIS_KEY_HELPER_SERVICE");
    if (service.isEmpty())
        GTEST_SKIP() << "only run as a helper process";
    const QByteArray key = StrovaEncryptionKeyStore::loadOrCreateKey(service).dataAs<QByteArray>().value_or(QByteArray());
    // Only the SHA-256 digest in hex is printed, so the key never reaches the output; the parent
    // compares digests.
    printf("KEY-DIGEST %s\n", QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().constData());
}

// Six copies of the test program race to make the same service's key, so the key creation has to
// agree across processes as well as across threads.
TEST(StrovaEncryptionKeyStore, ProcessesMakingOneServicesKeyAtOnceAgreeOnIt)
{
    const QString service = freshService();
    QList<QProcess *> helpers;
    for (int i = 0; i < 6; ++i) {
        auto *helper = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLLIS_KEY_HELPER_SERVICE"), service);
        helper->setProcessEnvironment(env);
        // Each helper runs this test program again with a filter that selects only the helper
        // test.
        helper->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=StrovaEncryptionKeyStoreHelper.PrintKeyDigest")});
        helpers << helper;
    }
    QSet<QByteArray> digests;
    for (QProcess *helper : helpers) {
        EXPECT_TRUE(helper->waitForFinished(60000));
        const QByteArray out = helper->readAllStandardOutput();
        // The digest follows the 11 characters of "KEY-DIGEST " and is 64 hex characters long, the
        // length of a hex SHA-256 digest.
        const qsizetype at = out.indexOf("KEY-DIGEST ");
        EXPECT_GE(at, 0) << out.toStdString();
        if (at >= 0)
            digests << out.mid(at + 11, 64);
        delete helper;
    }
    const QByteArray stored = Keychain::read(service, QStringLiteral("StrovaEncryptionKey")).data;
    EXPECT_EQ(stored.size(), 64);
    // A set with exactly one element, the stored key's digest, means every helper that answered
    // saw the same key and that it is the one in the keychain.
    EXPECT_EQ(digests, QSet<QByteArray>{QCryptographicHash::hash(stored, QCryptographicHash::Sha256).toHex()});
}

// Runs in a child process whose session bus has no Secret Service, so the
// keyring of the rest of the run is not disturbed.
TEST(StrovaEncryptionKeyStoreDeathTest, AnUnreachableKeyringFailsWithoutMakingAKey)
{
    // The threadsafe style runs the child as a fresh run of the program instead of a fork, so it
    // does not start with the threads this process already has.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString service = freshService();
    // Inside the child the session bus points to a socket that does not exist, so the keychain
    // cannot be reached. The child exits with 0 only if the key store fails with the lookup
    // message and the factory fails with the same text in its infrastructure slot; the printed
    // text is matched by the expected output.
    EXPECT_EXIT(
        {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tollis-test-bus");
            const ResultEntity key = StrovaEncryptionKeyStore::loadOrCreateKey(service);
            const ResultEntity made = StrovaEncryptedConfigurationFactory::make(service, 1, {});
            const QString text = key.databaseMessage.value_or(QString());
            fprintf(stderr, "%s\n", qPrintable(text));
            const bool ok = !key.result && text.startsWith(QStringLiteral("Keychain lookup failed with status "))
                && text.endsWith(QStringLiteral("; refusing to regenerate the encryption key"))
                && !made.result && made.infrastructureMessage == text;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "Keychain lookup failed with status");
    // Back in the parent, which uses the real keyring, no key item may exist for the service the
    // child tried.
    EXPECT_TRUE(Keychain::read(service, QStringLiteral("StrovaEncryptionKey")).notFound());
}

// ---- configuration ----------------------------------------------------------

TEST(StrovaEncryptedConfigurationFactory, PlacesTheStoreInTheApplicationSupportFolderAndCreatesNoFile)
{
    // make only works out the configuration: it returns the path under the data home's Tollis
    // folder and a 64-byte key, creates no store file, yet leaves the key item in the keychain.
    const ResultEntity made = StrovaEncryptedConfigurationFactory::make(QStringLiteral("CalendarProviders.RegistryProvider"),
                                                                        1, {});
    ASSERT_TRUE(made.result) << made.failureText().toStdString();
    const auto configuration = made.dataAs<StrovaConfiguration>();
    ASSERT_TRUE(configuration);
    EXPECT_EQ(configuration->filePath,
              tollis::test::dataHome() + QStringLiteral("/Tollis/CalendarProviders.RegistryProvider.strova"));
    EXPECT_EQ(configuration->schemaVersion, 1u);
    EXPECT_EQ(configuration->encryptionKey.size(), 64);
    EXPECT_FALSE(QFileInfo::exists(configuration->filePath));
    EXPECT_TRUE(Keychain::read(QStringLiteral("CalendarProviders.RegistryProvider"), QStringLiteral("StrovaEncryptionKey"))
                    .found());
}

// ---- opening ----------------------------------------------------------------

TEST(StrovaDatabaseOpener, CreatesAnEncryptedOwnerOnlyFileThatReopensWithItsKey)
{
    // keyOf('k') is 64 bytes of 'k', which is enough for the opener; the inner scope closes the
    // handle before the file's bytes are read.
    const StrovaConfiguration c = configurationFor(QStringLiteral("Tasks.Projects"), keyOf('k'));
    {
        StrovaDatabase db = openOrFail(c);
        insertItem(db, QStringLiteral("a"), QStringLiteral("first"));
        EXPECT_EQ(db.userVersion(), 1);
    }
    const QByteArray bytes = fileBytes(c.filePath);
    ASSERT_GE(bytes.size(), 16);
    // Neither the plain SQLite header nor the inserted name appears in the file's bytes, and the
    // file gives no read permission to group or others.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("first"));
    EXPECT_EQ(QFileInfo(c.filePath).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    StrovaDatabase again = openOrFail(c);
    EXPECT_EQ(itemNames(again), QStringList{QStringLiteral("first")});
    // Opening with the right key moves nothing aside.
    EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());
}

TEST(StrovaDatabaseOpener, MovesAnUnreadableStoreAsideKeepsItAndStartsEmpty)
{
    struct Case
    {
        const char *name;
        // Makes the unreadable file at `path`; returns the key to reopen with.
        std::function<QByteArray(const QString &path)> spoil;
    };
    // Three ways to leave a file the given key cannot read; each spoil builds the file at path and
    // returns the key the test then opens it with.
    const Case cases[] = {
        {"encrypted with another key",
         [](const QString &path) {
             // completeBaseName drops only the last suffix, so "Recover.<uuid>.strova" gives
             // "Recover.<uuid>" and configurationFor rebuilds the same path.
             StrovaConfiguration other = configurationFor(QFileInfo(path).completeBaseName(), keyOf('a'));
             {
                 StrovaDatabase db = openOrFail(other);
                 insertItem(db, QStringLiteral("x"), QStringLiteral("kept"));
             }
             // As the next session finds it.
             StrovaDatabaseOpener::closeKeptConnections();
             return keyOf('b');
         }},
        {"not a database",
         [](const QString &path) {
             Paths::ensureDirectory(QFileInfo(path).absolutePath());
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             // 4096 filler bytes that are not a database in any key.
             f.write(QByteArray(4096, 'z'));
             return keyOf('a');
         }},
        {"damaged first page",
         [](const QString &path) {
             StrovaConfiguration c = configurationFor(QFileInfo(path).completeBaseName(), keyOf('a'));
             {
                 StrovaDatabase db = openOrFail(c);
                 insertItem(db, QStringLiteral("x"), QStringLiteral("kept"));
             }
             // The kept connections are closed before the bytes are changed, so the next open has
             // to read the damaged file from disk.
             StrovaDatabaseOpener::closeKeptConnections();
             QFile f(path);
             f.open(QIODevice::ReadWrite);
             f.seek(100);
             f.write(QByteArray(64, '\x5a'));
             return keyOf('a');
         }},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh name per case keeps one case's set-aside copy from being counted in another.
        const QString name = QStringLiteral("Recover.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString path = Paths::applicationSupportDirectory() + QLatin1Char('/') + name + QStringLiteral(".strova");
        const QByteArray key = testCase.spoil(path);
        // The bytes are read before the open so the set-aside copy can be compared with them.
        const QByteArray spoiled = fileBytes(path);

        const StrovaConfiguration c = configurationFor(name, key);
        // The open succeeds and gives an empty store in place of the unreadable one.
        const ResultEntity opened = StrovaDatabaseOpener::open(c);
        ASSERT_TRUE(opened.result) << opened.failureText().toStdString();
        StrovaDatabase db = opened.dataAs<StrovaDatabase>().value_or(StrovaDatabase());
        EXPECT_TRUE(itemNames(db).isEmpty());

        // Exactly one copy is set aside, byte for byte what was there before the open.
        const QStringList moved = unreadableCopies(path);
        ASSERT_EQ(moved.size(), 1);
        EXPECT_EQ(fileBytes(QFileInfo(path).absolutePath() + QLatin1Char('/') + moved.first()), spoiled);
    }
}

TEST(StrovaDatabaseOpener, TheMovedStoreStillOpensWithItsOwnKey)
{
    const QString name = QStringLiteral("Moved");
    {
        StrovaDatabase db = openOrFail(configurationFor(name, keyOf('a')));
        insertItem(db, QStringLiteral("x"), QStringLiteral("kept"));
    }
    // Key 'b' cannot read the store written with key 'a', so this open moves it aside and starts
    // an empty store in its place.
    openOrFail(configurationFor(name, keyOf('b')));
    const QString path = configurationFor(name, keyOf('a')).filePath;
    const QStringList moved = unreadableCopies(path);
    ASSERT_EQ(moved.size(), 1);

    StrovaConfiguration old = configurationFor(name, keyOf('a'));
    // The set-aside copy is opened directly with the original key, showing that moving it kept it
    // readable.
    old.filePath = QFileInfo(path).absolutePath() + QLatin1Char('/') + moved.first();
    StrovaDatabase db = openOrFail(old);
    EXPECT_EQ(itemNames(db), QStringList{QStringLiteral("kept")});
}

TEST(StrovaDatabaseOpener, OtherErrorsFailAndTouchNoFile)
{
    // A store held under an exclusive lock by another connection: busy.
    {
        StrovaConfiguration c = configurationFor(QStringLiteral("Busy"), keyOf('a'));
        // A 20 ms busy timeout makes the blocked open give up quickly.
        c.busyTimeoutMs = 20;
        StrovaDatabase holder = openOrFail(c);
        insertItem(holder, QStringLiteral("x"), QStringLiteral("held"));
        // No error means success, so the holder keeps an exclusive lock from here until its
        // COMMIT.
        ASSERT_FALSE(holder.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        ResultEntity opened;
        // The open runs on a thread other than the holder's and must fail as locked instead of
        // treating the busy file as unreadable.
        std::thread([&] { opened = StrovaDatabaseOpener::open(c); }).join();
        EXPECT_FALSE(opened.result);
        EXPECT_TRUE(opened.databaseMessage.value_or(QString()).startsWith(QStringLiteral("Open failed (")));
        EXPECT_TRUE(opened.databaseMessage.value_or(QString()).contains(QStringLiteral("locked")))
            << opened.databaseMessage.value_or(QString()).toStdString();
        EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());
        // After the lock ends the holder's row is still there, so the failed open changed nothing.
        ASSERT_FALSE(holder.exec(QStringLiteral("COMMIT")));
        EXPECT_EQ(itemNames(holder), QStringList{QStringLiteral("held")});
    }
    // The store's name taken by a folder: SQLite cannot open it.
    {
        const StrovaConfiguration c = configurationFor(QStringLiteral("Folder"), keyOf('a'));
        // A folder now sits at the store's path.
        ASSERT_TRUE(QDir().mkpath(c.filePath));
        const ResultEntity opened = StrovaDatabaseOpener::open(c);
        EXPECT_FALSE(opened.result);
        EXPECT_TRUE(opened.databaseMessage.value_or(QString()).startsWith(QStringLiteral("Open failed (")));
        EXPECT_TRUE(QFileInfo(c.filePath).isDir());
        EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());
    }
    // A store written by a newer version of the schema is left alone.
    {
        // The store is made at schema version 3, and the empty handle assigned next replaces that
        // handle before the open at version 2.
        StrovaDatabase newer = openOrFail(configurationFor(QStringLiteral("Newer"), keyOf('a'), 3));
        newer = StrovaDatabase();
        const StrovaConfiguration c = configurationFor(QStringLiteral("Newer"), keyOf('a'), 2);
        const ResultEntity opened = StrovaDatabaseOpener::open(c);
        EXPECT_FALSE(opened.result);
        EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());
        // The refused open left the file as it was: it still opens at version 3.
        EXPECT_EQ(openOrFail(configurationFor(QStringLiteral("Newer"), keyOf('a'), 3)).userVersion(), 3);
    }
    // A key of another length is refused before anything is opened.
    {
        // 32 bytes instead of 64: refused with the length in the message, before any file is
        // created.
        const StrovaConfiguration c = configurationFor(QStringLiteral("ShortKey"), QByteArray(32, 'a'));
        const ResultEntity opened = StrovaDatabaseOpener::open(c);
        EXPECT_EQ(opened.databaseMessage.value_or(QString()).toStdString(),
                  "Open failed (the encryption key is 32 bytes long instead of 64)");
        EXPECT_FALSE(QFileInfo::exists(c.filePath));
    }
}

// Eight threads open one store that does not exist yet, all at the same moment. None may fail,
// none may set the new file aside as unreadable, and each distinct id must end up in the one
// store.
TEST(StrovaDatabaseOpener, ThreadsOpeningANewStoreAtOnceNeverLoseIt)
{
    const StrovaConfiguration c = configurationFor(QStringLiteral("Shared"), keyOf('s'));
    constexpr int threads = 8;
    std::barrier start(threads);
    std::atomic<int> failures = 0;
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&, i] {
            start.arrive_and_wait();
            const ResultEntity opened = StrovaDatabaseOpener::open(c);
            auto db = opened.dataAs<StrovaDatabase>();
            if (!db) {
                ++failures;
                return;
            }
            // Each thread inserts its own id, so the final count of 8 shows that no thread wrote
            // into a copy that another thread then lost.
            const auto error = db->writeTransaction([&](StrovaDatabase &tx) {
                return tx.execute(QStringLiteral("INSERT INTO Item (id, name) VALUES (?1, ?2)"),
                                  {QString::number(i), QStringLiteral("t")});
            });
            if (error)
                ++failures;
        });
    }
    for (auto &w : workers)
        w.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(unreadableCopies(c.filePath).isEmpty());
    StrovaDatabase db = openOrFail(c);
    EXPECT_EQ(itemNames(db).size(), threads);
}

TEST(StrovaDatabaseOpener, RunsTheMigrationBlockWithTheOldVersionWhenTheSchemaGrows)
{
    {
        StrovaDatabase db = openOrFail(configurationFor(QStringLiteral("Migrating"), keyOf('m'), 1));
        insertItem(db, QStringLiteral("a"), QStringLiteral("old"));
    }
    std::vector<quint64> calls;
    StrovaConfiguration c = configurationFor(QStringLiteral("Migrating"), keyOf('m'), 2);
    // The block gets the version the file had before, 1 here, and its update runs as part of
    // moving the store to version 2.
    c.migrationBlock = [&](StrovaDatabase &db, quint64 oldVersion) {
        calls.push_back(oldVersion);
        return db.execute(QStringLiteral("UPDATE Item SET name = ?1"), {QStringLiteral("migrated")});
    };
    {
        StrovaDatabase db = openOrFail(c);
        EXPECT_EQ(db.userVersion(), 2);
        EXPECT_EQ(itemNames(db), QStringList{QStringLiteral("migrated")});
    }
    openOrFail(c); // already at version 2: no second run
    EXPECT_EQ(calls, std::vector<quint64>{1});

    // A failing migration keeps the store at its old version.
    StrovaConfiguration failing = configurationFor(QStringLiteral("Migrating"), keyOf('m'), 3);
    failing.migrationBlock = [](StrovaDatabase &, quint64) {
        return std::optional<StrovaError>(StrovaError{SQLITE_ERROR, QStringLiteral("cannot migrate")});
    };
    // Version 3 is requested and the block returns an error, so the open fails with the block's
    // text in its message.
    const ResultEntity opened = StrovaDatabaseOpener::open(failing);
    EXPECT_EQ(opened.databaseMessage.value_or(QString()).toStdString(), "Open failed (cannot migrate)");
    // Opening at version 2 afterwards still reports 2, because the failed move to 3 was not kept.
    EXPECT_EQ(openOrFail(c).userVersion(), 2);
}

// ---- the handle ---------------------------------------------------------------

TEST(StrovaDatabase, InsertOrUpdateKeepsInsertionOrderAndTransactionsRollBack)
{
    StrovaDatabase db = openOrFail(configurationFor(QStringLiteral("Order"), keyOf('o')));
    insertItem(db, QStringLiteral("c"), QStringLiteral("one"));
    insertItem(db, QStringLiteral("a"), QStringLiteral("two"));
    insertItem(db, QStringLiteral("b"), QStringLiteral("three"));
    // insertItem tries the UPDATE before the INSERT, so the existing id c gets its new name in
    // place and keeps its rowid; the order stays c, a, b.
    insertItem(db, QStringLiteral("c"), QStringLiteral("one again"));
    EXPECT_EQ(itemNames(db), (QStringList{QStringLiteral("one again"), QStringLiteral("two"), QStringLiteral("three")}));

    // The delete of the three rows and the first insert succeed, then the second insert of id z
    // breaks the key. The error rolls the whole transaction back, so all three rows remain.
    const auto error = db.writeTransaction([](StrovaDatabase &tx) -> std::optional<StrovaError> {
        if (auto e = tx.execute(QStringLiteral("DELETE FROM Item")))
            return e;
        EXPECT_EQ(tx.changes(), 3);
        if (auto e = tx.execute(QStringLiteral("INSERT INTO Item (id) VALUES (?1)"), {QStringLiteral("z")}))
            return e;
        return tx.execute(QStringLiteral("INSERT INTO Item (id) VALUES (?1)"), {QStringLiteral("z")}); // duplicate key
    });
    ASSERT_TRUE(error);
    // Masking with 0xff reduces SQLite's extended result code to its primary code.
    EXPECT_EQ(error->code & 0xff, SQLITE_CONSTRAINT);
    EXPECT_EQ(itemNames(db).size(), 3);
}

TEST(StrovaDatabase, BoundValuesComeBackExactly)
{
    StrovaDatabase db = openOrFail(configurationFor(QStringLiteral("Values"), keyOf('v')));
    // The text holds non-ASCII characters, an embedded NUL and SQL-like text. Binding passes it as
    // a value, so it must come back whole, including the part after the NUL, and the table must
    // survive.
    const QString text = QStringLiteral("  ñandú ✓ ") + QChar(0) + QStringLiteral("tail'); DROP TABLE Item;--");
    const QByteArray blob("\x00\x01\xff", 3);
    ASSERT_FALSE(db.execute(QStringLiteral("INSERT INTO Item (id, name, amount, ratio, data) VALUES (?1, ?2, ?3, ?4, ?5)"),
                            {QStringLiteral("v"), text, qint64(-9007199254740993), 0.1, blob}));
    // std::monostate binds NULL, while an empty QByteArray binds an empty blob.
    ASSERT_FALSE(db.execute(QStringLiteral("INSERT INTO Item (id, name, amount, ratio, data) VALUES (?1, ?2, ?3, ?4, ?5)"),
                            {QStringLiteral("n"), std::monostate{}, std::monostate{}, std::monostate{}, QByteArray()}));

    StrovaStatement s = db.prepare(QStringLiteral("SELECT name, amount, ratio, data FROM Item ORDER BY rowid"));
    ASSERT_EQ(s.step(), StrovaStatement::Row);
    EXPECT_EQ(s.columnText(0), text);
    // The 64-bit integer and 0.1 must come back exactly equal, not merely close.
    EXPECT_EQ(s.columnInt64(1), qint64(-9007199254740993));
    EXPECT_EQ(s.columnDouble(2), 0.1);
    EXPECT_EQ(s.columnBlob(3), blob);
    ASSERT_EQ(s.step(), StrovaStatement::Row);
    EXPECT_EQ(s.columnOptionalText(0), std::nullopt);
    EXPECT_TRUE(s.columnIsNull(1));
    EXPECT_FALSE(s.columnIsNull(3)); // an empty blob is not NULL
    EXPECT_EQ(s.step(), StrovaStatement::Done);
}

TEST(StrovaDatabase, RefusesUseFromAnotherThreadAndReportsBadStatements)
{
    StrovaDatabase db = openOrFail(configurationFor(QStringLiteral("Thread"), keyOf('t')));
    std::optional<StrovaError> fromOther;
    // Using the handle from a thread other than its own is refused with SQLITE_MISUSE.
    std::thread([&] { fromOther = db.execute(QStringLiteral("DELETE FROM Item")); }).join();
    ASSERT_TRUE(fromOther);
    EXPECT_EQ(fromOther->code, SQLITE_MISUSE);

    // A statement over a missing table still gives a statement to bind to; step reports the
    // failure, and error() carries SQLite's text.
    StrovaStatement bad = db.prepare(QStringLiteral("SELECT nothing FROM Nowhere"));
    bad.bind(1, QStringLiteral("x"));
    EXPECT_EQ(bad.step(), StrovaStatement::Error);
    EXPECT_TRUE(bad.error().description.contains(QStringLiteral("no such table")));
}
