/*
 * Tests the user entity's JSON form, the user database and its local repository over the standard
 * defaults store, and the domain's name validation. The database and repository share one key in
 * Defaults::standard(), so tests read and write that key directly to see what was stored and to
 * check that a refused save leaves the earlier bytes untouched. Results are checked slot by slot:
 * which of the domain, database or infrastructure messages is set, and whether data came back.
 */
#include "LocalUserRepositoryImpl.h"
#include "UserDatabase.h"
#include "UserDomain.h"

#include <Defaults/Defaults.h>
#include <FileSizeLimit.h>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace tollis::login;
using tollis::platform::Defaults;

namespace {

// Matches the 8-4-4-4-12 identifier form with upper-case hex digits only; lower-case hex does not
// match.
const QRegularExpression upperUuid(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));

// Writes bytes under the user key as raw data, bypassing the entity's encoder, so a test can plant
// JSON the encoder would never produce.
void storeRaw(const QByteArray &bytes)
{
    ASSERT_TRUE(Defaults::standard().setData(UserDatabase::userDefaultsKey, bytes));
}

} // namespace

TEST(UserEntity, DefaultsAndRoundTrip)
{
    const UserEntity fresh;
    EXPECT_TRUE(upperUuid.match(fresh.usrId).hasMatch()) << fresh.usrId.toStdString();
    // Each default-constructed entity draws a new identifier, so two never compare equal.
    EXPECT_NE(fresh.usrId, UserEntity().usrId);
    EXPECT_TRUE(fresh.usrFirstName.isEmpty() && fresh.usrLastName.isEmpty() && fresh.usrEmail.isEmpty());
    EXPECT_FALSE(fresh.usrIsGoogleAccount);

    // Surrounding spaces, a quote and non-ASCII letters must survive the round trip unchanged.
    const UserEntity user{QStringLiteral("abc"), QStringLiteral(" Ana \""), QStringLiteral("Núñez"), QStringLiteral("a@b.c"), true};
    const auto read = UserEntity::fromJson(user.toJson());
    ASSERT_TRUE(std::holds_alternative<UserEntity>(read));
    EXPECT_EQ(std::get<UserEntity>(read), user);
}

TEST(UserEntity, ReadingIsLenientAboutAbsenceAndStrictAboutTypes)
{
    struct Case
    {
        const char *name;
        QByteArray json;
        bool readable;
    };
    // Absent members and nulls are accepted and extra members ignored; a member of the wrong JSON
    // type, a top level that is not an object, or text that is not JSON is refused with a
    // non-empty problem text.
    const Case cases[] = {
        {"empty object", "{}", true},
        {"nulls", R"({"usrId":null,"usrFirstName":null,"usrIsGoogleAccount":null})", true},
        {"extra members", R"({"usrFirstName":"A","other":[1,2]})", true},
        {"number as first name", R"({"usrFirstName":7})", false},
        {"text as flag", R"({"usrIsGoogleAccount":"true"})", false},
        {"top-level array", "[]", false},
        {"not JSON", "usr", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = UserEntity::fromJson(c.json);
        EXPECT_EQ(std::holds_alternative<UserEntity>(read), c.readable);
        if (const auto *problem = std::get_if<QString>(&read)) {
            EXPECT_FALSE(problem->isEmpty());
        }
    }
    // Missing members read as their defaults, and a missing identifier is new each time.
    const auto first = std::get<UserEntity>(UserEntity::fromJson("{}"));
    const auto second = std::get<UserEntity>(UserEntity::fromJson("{}"));
    EXPECT_TRUE(upperUuid.match(first.usrId).hasMatch());
    EXPECT_NE(first.usrId, second.usrId);
    EXPECT_TRUE(first.usrFirstName.isEmpty() && first.usrEmail.isEmpty());
    EXPECT_FALSE(first.usrIsGoogleAccount);
}

TEST(UserDatabase, SaveGetDelete)
{
    const auto made = UserDatabase::make();
    ASSERT_TRUE(made.result);
    ASSERT_TRUE(made.dataAs<UserDatabase>());
    LocalUserRepositoryImpl repository(*made.dataAs<UserDatabase>());

    // Before any save, get fails in the domain slot and returns no data.
    const auto empty = repository.get();
    EXPECT_FALSE(empty.result);
    EXPECT_EQ(empty.domainMessage, QStringLiteral("No user is registered yet"));
    EXPECT_FALSE(empty.data.has_value());

    const UserEntity user{UserEntity::newUserId(), QStringLiteral(" Ana "), QStringLiteral("Ruiz"), QString(), false};
    EXPECT_TRUE(repository.save(user).result);
    const auto read = repository.get();
    ASSERT_TRUE(read.result);
    EXPECT_EQ(read.dataAs<UserEntity>(), user);
    // Stored as data under the key, where other screens read it.
    EXPECT_TRUE(Defaults::standard().data(UserDatabase::userDefaultsKey).has_value());

    const UserEntity replacement{user.usrId, QStringLiteral("Eva"), QStringLiteral("Gil"), QStringLiteral("e@g.es"), true};
    EXPECT_TRUE(repository.save(replacement).result);
    EXPECT_EQ(repository.get().dataAs<UserEntity>(), replacement);

    EXPECT_TRUE(repository.delete_().result);
    EXPECT_EQ(repository.get().domainMessage, QStringLiteral("No user is registered yet"));
    // Deleting when nothing is stored still succeeds.
    EXPECT_TRUE(repository.delete_().result);
}

// A save on a full disk fails with the database's text and the earlier user
// stays, whole.
TEST(UserDatabase, FullDiskKeepsTheEarlierUser)
{
    LocalUserRepositoryImpl repository{UserDatabase()};
    const UserEntity earlier{UserEntity::newUserId(), QStringLiteral("Ana"), QStringLiteral("Ruiz"), QString(), false};
    ASSERT_TRUE(repository.save(earlier).result);

    // The lambda returns 0 only when the save failed with the database's text, and that value
    // comes back as the status checked below.
    const int status = tollis::test::runWithFileSizeLimit(0, [&] {
        const UserEntity later{earlier.usrId, QStringLiteral("Eva"), QStringLiteral("Gil"), QStringLiteral("e@g.es"), true};
        const auto saved = repository.save(later);
        return !saved.result && saved.databaseMessage == QStringLiteral("The user could not be saved to the settings file") ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    // The earlier user still reads back whole after the failed save.
    EXPECT_EQ(repository.get().dataAs<UserEntity>(), earlier);
}

// Text with an unpaired surrogate could only be written as U+FFFD: the save
// is refused, as the encrypted stores refuse such text, and the earlier
// user stays; a whole surrogate pair is fine.
TEST(UserDatabase, TextThatIsNotValidUnicodeIsRefusedAndTheEarlierUserStays)
{
    LocalUserRepositoryImpl repository{UserDatabase()};
    const UserEntity earlier{UserEntity::newUserId(), QStringLiteral("Ana"), QStringLiteral("Ruiz"), QString(), false};
    ASSERT_TRUE(repository.save(earlier).result);
    const QByteArray stored = Defaults::standard().data(UserDatabase::userDefaultsKey).value_or(QByteArray());

    // 0xd83d is a high surrogate with nothing after it; the last-name case puts a lone low
    // surrogate, 0xdc00, at the start instead.
    const QString lone = QStringLiteral("Eva") + QChar(0xd83d);
    struct Case
    {
        const char *field;
        UserEntity user;
    };
    const Case cases[] = {
        {"first name", {earlier.usrId, lone, QStringLiteral("Gil"), QString(), false}},
        {"last name", {earlier.usrId, QStringLiteral("Eva"), QChar(0xdc00) + QStringLiteral("Gil"), QString(), false}},
        {"e-mail", {earlier.usrId, QStringLiteral("Eva"), QStringLiteral("Gil"), lone, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        const auto saved = repository.save(c.user);
        EXPECT_FALSE(saved.result);
        EXPECT_EQ(saved.databaseMessage,
                  QStringLiteral("The text is not valid Unicode (it holds an unpaired surrogate) and cannot be stored"));
        // Compared with the bytes read before the loop, so a refused save must leave the stored
        // value untouched.
        EXPECT_EQ(Defaults::standard().data(UserDatabase::userDefaultsKey), stored);
        EXPECT_EQ(repository.get().dataAs<UserEntity>(), earlier);
    }

    // U+1F600 lies outside the Basic Multilingual Plane, so QString holds it as a complete
    // surrogate pair, which must be accepted.
    const UserEntity emoji{earlier.usrId, QStringLiteral("Eva ") + QString::fromUcs4(U"\U0001F600"), QStringLiteral("Gil"), QString(), false};
    ASSERT_TRUE(repository.save(emoji).result);
    EXPECT_EQ(repository.get().dataAs<UserEntity>(), emoji);
}

TEST(UserDatabase, StoredValuesItCannotUse)
{
    UserDatabase database;

    // A text stored under the key by other code counts as no user.
    ASSERT_TRUE(Defaults::standard().setString(UserDatabase::userDefaultsKey, QStringLiteral("{}")));
    // A text under the key does not read as a stored user record, so get answers as if the store
    // were empty.
    EXPECT_EQ(database.get().domainMessage, QStringLiteral("No user is registered yet"));

    // Undecodable bytes fail in the database slot and stay where they are.
    storeRaw(R"({"usrFirstName":12})");
    // The first name has the wrong type: the read fails in the database slot rather than the
    // domain slot, and the bytes are not removed.
    const auto broken = database.get();
    EXPECT_FALSE(broken.result);
    ASSERT_TRUE(broken.databaseMessage.has_value());
    EXPECT_FALSE(broken.domainMessage.has_value());
    EXPECT_EQ(Defaults::standard().data(UserDatabase::userDefaultsKey), QByteArray(R"({"usrFirstName":12})"));

    // An object without an identifier reads with a new one every time and is not written back.
    storeRaw(R"({"usrFirstName":"Ana"})");
    const auto once = database.get().dataAs<UserEntity>();
    const auto twice = database.get().dataAs<UserEntity>();
    ASSERT_TRUE(once && twice);
    EXPECT_EQ(once->usrFirstName, QStringLiteral("Ana"));
    EXPECT_NE(once->usrId, twice->usrId);
    // The planted bytes stay exactly as they were, without either generated identifier.
    EXPECT_EQ(Defaults::standard().data(UserDatabase::userDefaultsKey), QByteArray(R"({"usrFirstName":"Ana"})"));
}

TEST(UserDomain, Validate)
{
    struct Case
    {
        const char *name;
        QString first;
        QString last;
        std::optional<QString> message;
    };
    // Names count as blank when they hold only whitespace, tabs and line breaks included;
    // surrounding spaces pass. The first name is checked before the last, so when both are blank
    // only the first name's message comes back.
    const Case cases[] = {
        {"both names", QStringLiteral("Ana"), QStringLiteral("Ruiz"), std::nullopt},
        {"spaces around names pass", QStringLiteral(" Ana "), QStringLiteral(" Ruiz"), std::nullopt},
        {"first blank wins over last", QStringLiteral("  "), QString(), QStringLiteral("The first name cannot be empty")},
        {"line breaks only", QStringLiteral("\n\t"), QStringLiteral("Ruiz"), QStringLiteral("The first name cannot be empty")},
        {"last blank", QStringLiteral("Ana"), QStringLiteral(" \r\n"), QStringLiteral("The last name cannot be empty")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserEntity user;
        user.usrFirstName = c.first;
        user.usrLastName = c.last;
        const auto result = UserDomain::validate(user);
        EXPECT_EQ(result.result, !c.message.has_value());
        EXPECT_EQ(result.domainMessage, c.message);
        // Validation never returns data, whether it passes or fails.
        EXPECT_FALSE(result.data.has_value());
    }
}
