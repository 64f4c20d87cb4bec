/*
 * Checks the path helpers and the atomic file writer. Folders must sit below the test data home,
 * and container names that would escape it are refused. Written files are owner-only, and each
 * write replaces the whole contents. A failed write is reported and leaves the old file and no
 * temporary file behind, and a replaced file keeps its mode even when written through a symbolic
 * link. Failures are provoked with runWithFileSizeLimit, which hands back the lambda's 1 or 0 as
 * the status.
 */
#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

#include "FileSizeLimit.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tollis::platform::AtomicFile;
using tollis::platform::Paths;

TEST(Paths, FoldersLiveBelowTheUsersDataHome)
{
    EXPECT_EQ(Paths::applicationSupportDirectory(), tollis::test::dataHome() + "/Tollis");
    EXPECT_EQ(Paths::appGroupContainer("group.tollis"), tollis::test::dataHome() + "/group.tollis");
}

TEST(Paths, RefusesContainerNamesThatLeaveTheDataHome)
{
    // Each name is empty, a dot entry or holds a slash, so each would name the data home itself or
    // a folder outside it.
    for (const char *name : {"", ".", "..", "../x", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Paths::appGroupContainer(QString::fromUtf8(name)).isEmpty());
    }
}

TEST(AtomicFile, WritesOwnerOnlyFilesAndReplacesWholeContents)
{
    const QString path = Paths::applicationSupportDirectory() + "/nested/file.json";
    // The longer first contents catch a writer that overwrote in place, which would leave "second"
    // followed by leftover old bytes.
    ASSERT_TRUE(AtomicFile::write(path, "first, longer contents"));
    ASSERT_TRUE(AtomicFile::write(path, "second"));
    EXPECT_EQ(AtomicFile::read(path).value_or("<none>"), QByteArray("second"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    // A missing file gives an empty optional, not an empty array.
    EXPECT_FALSE(AtomicFile::read(path + ".missing").has_value());
}

// A disk that fills during a save: the write fails, the old file stays byte
// for byte and no temporary file is left beside it.
TEST(AtomicFile, FailedWriteKeepsTheOldFileAndReportsIt)
{
    const QString folder = Paths::applicationSupportDirectory() + "/full";
    const QString path = folder + "/settings.json";
    // The old contents are 15 bytes repeated 8 times, 120 in all, enough to tell a cut-short file
    // from the whole one.
    const QByteArray old = QByteArray("{\"kept\": true}\n").repeated(8);
    ASSERT_TRUE(AtomicFile::write(path, old));

    struct Case
    {
        const char *name;
        qint64 limit;
        QByteArray contents;
    };
    // The limits cover a write refused at its first byte, one cut partway (100 of 4096 bytes fit),
    // and 3 MB against a 64 KB limit.
    const Case cases[] = {
        {"nothing fits", 0, "x"},
        {"part fits", 100, QByteArray(4096, 'y')},
        {"larger than one write", 64 * 1024, QByteArray(3 * 1024 * 1024, 'z')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int status = tollis::test::runWithFileSizeLimit(c.limit, [&] { return AtomicFile::write(path, c.contents) ? 1 : 0; });
        EXPECT_EQ(status, 0) << "the write must report the failure";
        const QByteArray now = AtomicFile::read(path).value_or("<none>");
        EXPECT_TRUE(now == old) << "the file now holds " << now.size() << " bytes: " << now.left(40).constData();
        // Listing hidden files as well catches a leftover temporary file, whatever its name.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.json"});
    }

    // A rename that fails (a folder stands at the path) leaves nothing behind either.
    ASSERT_TRUE(AtomicFile::write(folder + "/taken/inside", "x"));
    // A folder now stands where the file would go, so the final rename fails; the failure must be
    // reported and the folder's contents left as they were.
    EXPECT_FALSE(AtomicFile::write(folder + "/taken", "y"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.json"});
    EXPECT_EQ(AtomicFile::read(folder + "/taken/inside").value_or("<none>"), QByteArray("x"));
}

TEST(AtomicFile, ReplacedFileKeepsItsPermissionsAndLinksAreFollowed)
{
    const QString folder = Paths::applicationSupportDirectory();
    const QString path = folder + "/shared.json";
    ASSERT_TRUE(AtomicFile::write(path, "one"));
    // Group-readable on purpose, unlike the owner-only mode the writer gives new files, so the
    // final check shows the old mode was kept.
    const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, readable));
    ASSERT_TRUE(QFile::link(path, folder + "/link.json"));
    // Written through the link: the target gets the new contents, and the link itself stays a
    // link.
    ASSERT_TRUE(AtomicFile::write(folder + "/link.json", "two"));
    EXPECT_EQ(AtomicFile::read(path).value_or("<none>"), QByteArray("two"));
    EXPECT_TRUE(QFileInfo(folder + "/link.json").isSymLink());
    // Masks the value to the nine rwx bits so that other permission flags Qt reports do not affect
    // the comparison.
    const auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(path).permissions() & modeBits, readable);
}
