/*
 * Checks the two stores that save a set of enabled calendar provider kinds as a JSON array: the
 * widget mirror and the application file. stores() pairs each store's path with its static save
 * and load functions, so every test body runs unchanged against both. The tests cover the exact
 * bytes written, which writes replace the file, how unusable contents load, clearing the mirror,
 * and a save that cannot write.
 */
#include "EnabledCalendarAccountsStore.h"
#include "EnabledCalendarProvidersStore.h"

#include "Paths/AtomicFile.h"
#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tollis::calendarproviders;
using tollis::platform::AtomicFile;

namespace {

const QSet<AccountProviderEnum> none;
const QSet<AccountProviderEnum> systemCalendar{AccountProviderEnum::eventKit};

// One store under test: a label for SCOPED_TRACE, the file it writes, and its static save and load
// functions.
struct Store
{
    const char *name;
    QString path;
    bool (*save)(const QSet<AccountProviderEnum> &);
    QSet<AccountProviderEnum> (*load)();
};

// Paths are built from the test data home on each call, so each test sees the current environment.
QList<Store> stores()
{
    const QString data = tollis::test::dataHome();
    return {
        {"widget mirror", data + "/group.tollis/enabledCalendarAccounts.json", &EnabledCalendarAccountsStore::save,
         &EnabledCalendarAccountsStore::load},
        {"application file", data + "/Tollis/enabledCalendarProviders.json", &EnabledCalendarProvidersStore::save,
         &EnabledCalendarProvidersStore::load},
    };
}

} // namespace

TEST(EnabledCalendarKindsStores, WriteCompactArraysCreatingTheirFolder)
{
    for (const Store &store : stores()) {
        SCOPED_TRACE(store.name);
        // Before any save the file is absent, and loading it gives the empty set.
        EXPECT_EQ(store.load(), none); // no file yet
        EXPECT_TRUE(store.save(systemCalendar));
        EXPECT_EQ(AtomicFile::read(store.path), QByteArray(R"(["eventKit"])"));
        EXPECT_EQ(store.load(), systemCalendar);
        store.save(none);
        EXPECT_EQ(AtomicFile::read(store.path), QByteArray("[]"));
        // A size of exactly 2 bytes rules out any trailing newline or padding after "[]".
        EXPECT_EQ(QFileInfo(store.path).size(), 2);
    }
}

TEST(EnabledCalendarKindsStores, SavingTheKindsAFileHoldsLeavesTheFileAlone)
{
    // A write puts a new file in place; the same kinds again keep the one
    // that holds them, and other kinds replace it.
    const auto inodeOf = [](const QString &path) {
        // inodeOf returns 0 when stat fails, which the assertion below rejects so that the later
        // comparisons mean something.
        struct stat status{};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : ino_t(0);
    };
    for (const Store &store : stores()) {
        SCOPED_TRACE(store.name);
        ASSERT_TRUE(store.save(systemCalendar));
        const ino_t first = inodeOf(store.path);
        ASSERT_NE(first, ino_t(0));
        EXPECT_TRUE(store.save(systemCalendar));
        // An unchanged inode means saving the same set left the existing file alone.
        EXPECT_EQ(inodeOf(store.path), first);
        EXPECT_TRUE(store.save(none));
        // A different set gives a new inode, so the file was replaced rather than written over in
        // place.
        EXPECT_NE(inodeOf(store.path), first);
        EXPECT_EQ(store.load(), none);
    }
}

TEST(EnabledCalendarKindsStores, ReadAnythingUnusableAsTheEmptySet)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        QSet<AccountProviderEnum> expected;
    };
    // Unknown names and repeats still load the known kinds, but any non-string element, or any
    // shape other than an array, makes the whole file read as the empty set.
    const Case cases[] = {
        {"unknown names are dropped", R"(["eventKit","google"])", systemCalendar},
        {"repeats collapse", R"(["eventKit","eventKit"])", systemCalendar},
        {"an object", R"({"eventKit":true})", none},
        {"a number in the array", R"(["eventKit",1])", none},
        {"a bare number", "7", none},
        {"not JSON", "eventKit", none},
        {"cut short", R"(["eventKit")", none},
        {"empty file", "", none},
    };
    for (const Store &store : stores()) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(store.name) + ": " + c.name);
            // The raw content is written directly, bypassing save, so each malformed case reaches
            // load as is.
            ASSERT_TRUE(AtomicFile::write(store.path, c.content));
            EXPECT_EQ(store.load(), c.expected);
            EXPECT_EQ(AtomicFile::read(store.path), c.content); // reading never changes the file
        }
    }
}

TEST(EnabledCalendarKindsStores, ClearRemovesTheWidgetMirror)
{
    EnabledCalendarAccountsStore::save(systemCalendar);
    EnabledCalendarAccountsStore::clear();
    EXPECT_FALSE(QFileInfo::exists(EnabledCalendarAccountsStore::fileURL()));
    EnabledCalendarAccountsStore::clear(); // nothing to remove: no error
}

// On a full disk the save says so and the file keeps what it held.
TEST(EnabledCalendarKindsStores, FailedSaveKeepsTheFileAndSaysSo)
{
    for (const Store &store : stores()) {
        SCOPED_TRACE(store.name);
        ASSERT_TRUE(store.save(none));
        // With a file size limit of 0, the save cannot write its bytes. The lambda maps its bool
        // to 1 or 0, and 0 means the save reported failure; the "[]" from the save above must
        // survive.
        EXPECT_EQ(tollis::test::runWithFileSizeLimit(0, [&] { return store.save(systemCalendar) ? 1 : 0; }), 0);
        EXPECT_EQ(AtomicFile::read(store.path), QByteArray("[]"));
    }
}
