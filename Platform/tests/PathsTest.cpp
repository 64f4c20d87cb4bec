#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

#include "TestEnvironment.h"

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
    for (const char *name : {"", ".", "..", "../x", "a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Paths::appGroupContainer(QString::fromUtf8(name)).isEmpty());
    }
}

TEST(AtomicFile, WritesOwnerOnlyFilesAndReplacesWholeContents)
{
    const QString path = Paths::applicationSupportDirectory() + "/nested/file.json";
    ASSERT_TRUE(AtomicFile::write(path, "first, longer contents"));
    ASSERT_TRUE(AtomicFile::write(path, "second"));
    EXPECT_EQ(AtomicFile::read(path).value_or("<none>"), QByteArray("second"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_FALSE(AtomicFile::read(path + ".missing").has_value());
}
