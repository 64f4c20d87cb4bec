// The account store on a real SQLCipher file, keyed from the test keyring.
#include "CalendarProviderDatabase.h"
#include "LocalRegistryRepositoryImpl.h"
#include "StrovaDatabaseOpener.h"
#include "StrovaEncryptedConfigurationFactory.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tollis::calendarproviders;

namespace {

// Relative to the test data home; the tests append it to tollis::test::dataHome(), and its base
// name matches the configuration name that rawStore gives, so both reach one file.
const QString storeFile = QStringLiteral("/Tollis/CalendarProviders.RegistryProvider.strova");

// The padded description and email show that the store keeps text exactly as given, and the 250 ms
// in the registration time show that a round trip keeps sub-second precision.
CalendarProviderEntity account(const QString &id, bool enabled = true)
{
    return CalendarProviderEntity{id,
                                  AccountProviderEnum::eventKit,
                                  QStringLiteral("iOS calendar"),
                                  QStringLiteral(" work  "),
                                  QStringLiteral(" me@example.org "),
                                  enabled,
                                  QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250), Qt::UTC)};
}

CalendarProviderDatabase makeDatabase()
{
    // A failed make is reported, but a database built from an empty configuration is still
    // returned, so the test goes on and fails on its own checks.
    const ResultEntity made = CalendarProviderDatabase::make();
    EXPECT_TRUE(made.result) << made.failureText().toStdString();
    return made.dataAs<CalendarProviderDatabase>().value_or(CalendarProviderDatabase(StrovaConfiguration{}));
}

// The same store opened directly, to see and plant raw rows.
StrovaDatabase rawStore()
{
    // The same store name, version 1 and the table's create statement, so this connection reaches
    // the file and table that CalendarProviderDatabase uses and can plant rows the repository
    // would refuse.
    const auto configuration = StrovaEncryptedConfigurationFactory::make(QStringLiteral("CalendarProviders.RegistryProvider"),
                                                                         1, {}, {CalendarProviderDatabase::createTableStatement})
                                   .dataAs<StrovaConfiguration>();
    // A failed open gives a default StrovaDatabase instead of stopping the test.
    return StrovaDatabaseOpener::open(*configuration).dataAs<StrovaDatabase>().value_or(StrovaDatabase());
}

CalendarProviderEntityList all(const CalendarProviderDatabase &db)
{
    // A failed listing is flagged here and yields an empty list, so id comparisons after it fail
    // visibly.
    const ResultEntity r = db.getAll();
    EXPECT_TRUE(r.result) << r.failureText().toStdString();
    return r.dataAs<CalendarProviderEntityList>().value_or(CalendarProviderEntityList());
}

QStringList ids(const CalendarProviderEntityList &list)
{
    // The ids keep the order getAll returns, so comparing lists also checks that order.
    QStringList out;
    for (const auto &p : list)
        out << p.capId;
    return out;
}

// Field by field, so a failure names the field that did not round-trip.
void expectSame(const CalendarProviderEntity &a, const CalendarProviderEntity &b)
{
    EXPECT_EQ(a.capId, b.capId);
    EXPECT_EQ(a.capProvider, b.capProvider);
    EXPECT_EQ(a.capDisplayName, b.capDisplayName);
    EXPECT_EQ(a.capDescription, b.capDescription);
    EXPECT_EQ(a.capEmail, b.capEmail);
    EXPECT_EQ(a.capIsEnabled, b.capIsEnabled);
    EXPECT_EQ(a.capRegisteredAt, b.capRegisteredAt);
}

} // namespace

TEST(CalendarProviderDatabase, MakeOpensNothingAndTheFirstOperationCreatesTheEncryptedFile)
{
    const CalendarProviderDatabase db = makeDatabase();
    const QString path = tollis::test::dataHome() + storeFile;
    // make alone leaves no file behind; the file first appears with the getAll below.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(all(db).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(CalendarProviderDatabase, KeepsRecordsExactlyAndInInsertionOrder)
{
    const CalendarProviderDatabase db = makeDatabase();
    LocalRegistryRepositoryImpl repository(db);
    // The id " b " keeps its spaces: it is stored and found again only under that exact text.
    ASSERT_TRUE(repository.create(account(QStringLiteral(" b "))).result);
    ASSERT_TRUE(repository.create(account(QStringLiteral("a"))).result);

    const ResultEntity one = repository.getOne(QStringLiteral(" b "));
    ASSERT_TRUE(one.result);
    expectSame(*one.dataAs<CalendarProviderEntity>(), account(QStringLiteral(" b ")));

    // update replaces every field, the date included, and keeps the place.
    CalendarProviderEntity changed = account(QStringLiteral(" b "), false);
    // An empty display name must come back empty as well.
    changed.capDisplayName = QString();
    changed.capDescription = QStringLiteral("other");
    changed.capEmail = QStringLiteral("x");
    changed.capRegisteredAt = QDateTime(QDate(2020, 1, 2), QTime(3, 4), Qt::UTC);
    ASSERT_TRUE(repository.update(changed).result);
    const CalendarProviderEntityList list = all(db);
    // The updated record keeps its first place ahead of "a".
    EXPECT_EQ(ids(list), (QStringList{QStringLiteral(" b "), QStringLiteral("a")}));
    expectSame(list.first(), changed);

    // update of an id not stored inserts it.
    ASSERT_TRUE(repository.update(account(QStringLiteral("c"))).result);
    EXPECT_EQ(ids(all(db)), (QStringList{QStringLiteral(" b "), QStringLiteral("a"), QStringLiteral("c")}));

    StrovaDatabase raw = rawStore();
    // The kind is stored as its raw value text, "eventKit".
    StrovaStatement kind = raw.prepare(QStringLiteral("SELECT DISTINCT capProvider FROM CalendarProviderStrovaModel"));
    ASSERT_EQ(kind.step(), StrovaStatement::Row);
    EXPECT_EQ(kind.columnText(0), QStringLiteral("eventKit"));
}

TEST(CalendarProviderDatabase, NewRefusesAStoredIdAndLeavesItAlone)
{
    LocalRegistryRepositoryImpl repository(makeDatabase());
    ASSERT_TRUE(repository.create(account(QStringLiteral("a"))).result);
    CalendarProviderEntity again = account(QStringLiteral("a"), false);
    again.capEmail = QStringLiteral("new@example.org");

    // A second create under a stored id fails with an infrastructure message and leaves the first
    // record's fields untouched.
    const ResultEntity refused = repository.create(again);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.infrastructureMessage, QStringLiteral("A provider is already registered with that id"));
    expectSame(*repository.getOne(QStringLiteral("a")).dataAs<CalendarProviderEntity>(), account(QStringLiteral("a")));
}

TEST(CalendarProviderDatabase, MissingIdsAndUnknownKinds)
{
    const CalendarProviderDatabase db = makeDatabase();
    LocalRegistryRepositoryImpl repository(db);
    ASSERT_TRUE(repository.create(account(QStringLiteral("known"))).result);
    {
        // The raw connection lives only inside this block, ending before the repository reads
        // again.
        StrovaDatabase raw = rawStore();
        // The planted row has a kind that no enum value matches ('google') and no capRegisteredAt
        // value.
        ASSERT_FALSE(raw.execute(QStringLiteral("INSERT INTO CalendarProviderStrovaModel (capId, capProvider, "
                                                "capDisplayName, capDescription, capEmail, capIsEnabled) "
                                                "VALUES ('odd', 'google', '', '', 'e', 1)")));
    }

    const ResultEntity missing = repository.getOne(QStringLiteral("nobody"));
    EXPECT_FALSE(missing.result);
    EXPECT_EQ(missing.domainMessage, QStringLiteral("No provider is registered with that id"));
    // A row whose kind is unknown reads as missing, with the same domain message as an id never
    // stored.
    EXPECT_EQ(repository.getOne(QStringLiteral("odd")).domainMessage,
              QStringLiteral("No provider is registered with that id"));
    // getAll leaves out the unknown-kind row rather than failing.
    EXPECT_EQ(ids(all(db)), QStringList{QStringLiteral("known")});

    // Removing an id that is not stored still succeeds.
    EXPECT_TRUE(repository.remove(QStringLiteral("nobody")).result);
    EXPECT_EQ(ids(all(db)), QStringList{QStringLiteral("known")});

    // new over the unknown kind's id overwrites it; delete removes any row.
    ASSERT_TRUE(repository.create(account(QStringLiteral("odd"))).result);
    EXPECT_EQ(ids(all(db)), (QStringList{QStringLiteral("known"), QStringLiteral("odd")}));
    EXPECT_TRUE(repository.remove(QStringLiteral("known")).result);
    EXPECT_EQ(ids(all(db)), QStringList{QStringLiteral("odd")});
}

TEST(CalendarProviderDatabase, IdentifiersThatAreNotValidUnicodeAreRefusedNotMerged)
{
    const CalendarProviderDatabase db = makeDatabase();
    LocalRegistryRepositoryImpl repository(db);
    // Two ids that differ only in an unpaired surrogate would both be
    // stored as "a\uFFFD" and read back as one account.
    const QString first = QStringLiteral("a") + QChar(0xD800);
    const QString second = QStringLiteral("a") + QChar(0xDC00);
    // Both are refused with a "not valid Unicode" reason, and neither can be read back under its
    // own id.
    for (const QString &id : {first, second}) {
        const ResultEntity created = repository.create(account(id));
        EXPECT_FALSE(created.result);
        EXPECT_TRUE(created.failureText().contains(QStringLiteral("not valid Unicode"))) << created.failureText().toStdString();
        EXPECT_FALSE(db.getOne(id).result);
    }
    EXPECT_TRUE(all(db).isEmpty());
    CalendarProviderEntity named = account(QStringLiteral("b"));
    // A lone high surrogate in the display name must also block the save.
    named.capDisplayName = QStringLiteral("half ") + QChar(0xD83D);
    EXPECT_FALSE(db.save(named).result) << "any text of the record";
    EXPECT_TRUE(all(db).isEmpty());
}

TEST(CalendarProviderDatabase, AStoreThatCannotBeOpenedFailsEveryOperationWithTheOpenersText)
{
    const CalendarProviderDatabase db = makeDatabase();
    // make opens nothing, so this folder is already in place when the first operation tries to
    // open the store.
    ASSERT_TRUE(QDir().mkpath(tollis::test::dataHome() + storeFile)); // a folder where the file belongs
    LocalRegistryRepositoryImpl repository(db);
    // account("a") passes validation, so every one of these five reaches the open and fails there.
    const ResultEntity results[] = {
        repository.create(account(QStringLiteral("a"))), repository.update(account(QStringLiteral("a"))),
        repository.remove(QStringLiteral("a")),          repository.getOne(QStringLiteral("a")),
        repository.getAll(),
    };
    for (const ResultEntity &r : results) {
        EXPECT_FALSE(r.result);
        EXPECT_FALSE(r.data.has_value());
        // Each failure carries only the opener's "Open failed (" text as an infrastructure
        // message, with no data and no database or domain message.
        EXPECT_TRUE(r.infrastructureMessage.value_or(QString()).startsWith(QStringLiteral("Open failed (")))
            << r.failureText().toStdString();
        EXPECT_FALSE(r.databaseMessage || r.domainMessage);
    }
}
