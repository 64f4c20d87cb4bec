/*
 * Checks that SystemSounds::installCopy copies a named sound from the theme directory only when
 * the destination is absent. It also checks that empty names, paths climbing out of the theme,
 * absolute paths and unknown sounds are refused without creating the destination.
 */
#include "Speech/SystemSounds.h"

#include "Paths/AtomicFile.h"
#include "TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using tollis::platform::AtomicFile;
using tollis::platform::SystemSounds;

namespace {

TEST(SystemSounds, CopiesAThemeSoundOnceAndAgainAfterItWasDeleted)
{
    const QString destination = tollis::test::dataHome() + "/Tollis/Sounds/tollis-alarm-sound-hero.oga";
    // The expected bytes come straight from the theme, so the check holds for whatever sound file
    // the system ships.
    const auto original = AtomicFile::read(SystemSounds::themeDirectory() + "/complete.oga");
    ASSERT_TRUE(original.has_value());

    ASSERT_TRUE(SystemSounds::installCopy("complete.oga", destination));
    EXPECT_EQ(AtomicFile::read(destination), original);

    // An existing copy is kept as it is, even a damaged one.
    ASSERT_TRUE(AtomicFile::write(destination, "damaged"));
    ASSERT_TRUE(SystemSounds::installCopy("complete.oga", destination));
    EXPECT_EQ(AtomicFile::read(destination).value_or(""), QByteArray("damaged"));

    ASSERT_TRUE(QFile::remove(destination));
    ASSERT_TRUE(SystemSounds::installCopy("complete.oga", destination));
    EXPECT_EQ(AtomicFile::read(destination), original);
}

TEST(SystemSounds, RefusesMissingSoundsAndNamesOutsideTheTheme)
{
    const QString destination = tollis::test::dataHome() + "/Tollis/Sounds/x.oga";
    // Each name must fail, and the destination must still be absent afterwards, so a refused call
    // writes nothing.
    for (const char *name : {"", "../stereo/bell.oga", "/etc/passwd", "no-such-sound.oga"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SystemSounds::installCopy(QString::fromUtf8(name), destination));
        EXPECT_FALSE(QFile::exists(destination));
    }
}

} // namespace
