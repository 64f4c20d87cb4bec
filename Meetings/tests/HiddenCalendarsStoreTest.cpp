/*
 * Exercises the hidden-calendar store against its real file through load, save and clear, and
 * checks the change notification. writeRaw and readRaw work on the file's bytes directly. That
 * lets a test plant broken or blocking content and see exactly what save left behind. PostCounter
 * observes for as long as it lives, so its count covers only the posts made after it was built.
 */
#include "HiddenCalendarsStore.h"
#include "Notifications/NotificationCenter.h"

#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tollis::meetings::HiddenCalendarsStore;
using tollis::platform::NotificationCenter;

namespace {

// Creates the parent folders first, because the container folder may not exist yet. Truncates so
// that shorter contents leave no tail of an earlier write. ASSERT_TRUE in a void helper returns
// from the helper only, not from the test.
void writeRaw(const QByteArray &contents)
{
    const QString path = HiddenCalendarsStore::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray readRaw()
{
    QFile file(HiddenCalendarsStore::filePath());
    // A missing or unreadable file yields a marker text, so comparing it with real contents fails
    // instead of matching an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Counts hiddenCalendarsDidChange posts while it lives.
struct PostCounter {
    PostCounter()
    {
        // The payload is ignored and only the number of posts is kept; posts made before this
        // object exists are not counted.
        NotificationCenter::instance()->observe(NotificationCenter::hiddenCalendarsDidChange, &context,
                                                [this](const QVariant &) { ++posts; });
    }
    QObject context;
    int posts = 0;
};

} // namespace

TEST(HiddenCalendarsStore, LivesInTheSharedContainer)
{
    EXPECT_EQ(HiddenCalendarsStore::filePath(),
              tollis::test::dataHome() + "/group.tollis/hiddenCalendarIdentifiers.json");
}

TEST(HiddenCalendarsStore, UnusableFilesLoadAsNothingHidden)
{
    struct Case {
        const char *name;
        QByteArray contents;
        QSet<QString> expected;
    };
    // Each case overwrites the file. Every malformed shape must load as an empty set, including a
    // list with a single non-text entry. A valid list with duplicates collapses into the set.
    const Case cases[] = {
        {"invalid JSON", "[\"a\"", {}},
        {"object", R"({"a": true})", {}},
        {"numbers", "[1, 2]", {}},
        {"texts and a number", R"(["a", 1])", {}},
        {"text", R"("a")", {}},
        {"empty file", "", {}},
        {"repeated identifier", R"(["cal/a", "cal/a", "tollis-native-calendar"])",
         {"cal/a", "tollis-native-calendar"}},
    };
    // Runs before the loop writes anything, so it covers the file being absent.
    EXPECT_TRUE(HiddenCalendarsStore::load().isEmpty()) << "no file";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(c.contents);
        EXPECT_EQ(HiddenCalendarsStore::load(), c.expected);
    }
}

TEST(HiddenCalendarsStore, SaveWritesCompactJsonAndAnnouncesIt)
{
    PostCounter counter;
    // An empty set is written as exactly the two bytes [], with no whitespace.
    HiddenCalendarsStore::save({});
    EXPECT_EQ(readRaw(), QByteArray("[]"));
    // The embedded quotes check that identifiers are escaped on save and read back unchanged.
    HiddenCalendarsStore::save({QStringLiteral("cal/\"quoted\""), QStringLiteral("b")});
    EXPECT_EQ(HiddenCalendarsStore::load(), (QSet<QString>{"cal/\"quoted\"", "b"}));
    // One post per save, including the one for the empty set.
    EXPECT_EQ(counter.posts, 2);
    const auto permissions = QFileInfo(HiddenCalendarsStore::filePath()).permissions();
    // Only the bits for other users are checked; owner and group bits may be anything.
    EXPECT_EQ(permissions & (QFileDevice::ReadOther | QFileDevice::WriteOther), 0);
}

TEST(HiddenCalendarsStore, FailedWriteLeavesWhatIsThereAndStillAnnounces)
{
    // A folder in the file's place cannot be replaced by a file (this also
    // holds for root, who ignores permissions).
    ASSERT_TRUE(QDir().mkpath(HiddenCalendarsStore::filePath() + "/keep"));
    PostCounter counter;
    // save reports the failure by returning false, yet still posts once, and the folder and its
    // child are left in place.
    EXPECT_FALSE(HiddenCalendarsStore::save({QStringLiteral("new")}));
    EXPECT_EQ(counter.posts, 1);
    EXPECT_TRUE(QFileInfo(HiddenCalendarsStore::filePath() + "/keep").isDir());
    // load finds a folder where the list should be, which counts as nothing hidden.
    EXPECT_TRUE(HiddenCalendarsStore::load().isEmpty());
}

TEST(HiddenCalendarsStore, FullDiskKeepsTheEarlierSetAndSaysSo)
{
    ASSERT_TRUE(HiddenCalendarsStore::save({QStringLiteral("earlier")}));
    const QByteArray before = readRaw();
    // The limit equals the size of the one-identifier file, so the longer two-identifier list
    // cannot fit; a status of 0 means save returned false.
    const int status = tollis::test::runWithFileSizeLimit(
        before.size(), [] { return HiddenCalendarsStore::save({QStringLiteral("earlier"), QStringLiteral("later")}) ? 1 : 0; });
    EXPECT_EQ(status, 0);
    // Byte-for-byte equality shows the failed save left the earlier file untouched.
    EXPECT_EQ(readRaw(), before);
    EXPECT_EQ(HiddenCalendarsStore::load(), QSet<QString>{QStringLiteral("earlier")});
}

TEST(HiddenCalendarsStore, ClearRemovesTheFileWithoutAnnouncing)
{
    PostCounter counter;
    // Clearing when no file exists is allowed. Neither clear posts: the single counted post comes
    // from save.
    HiddenCalendarsStore::clear();
    HiddenCalendarsStore::save({QStringLiteral("a")});
    HiddenCalendarsStore::clear();
    EXPECT_FALSE(QFileInfo::exists(HiddenCalendarsStore::filePath()));
    EXPECT_TRUE(HiddenCalendarsStore::load().isEmpty());
    EXPECT_EQ(counter.posts, 1);
}
