/*
 * Tests how CalendarAccess finds the calendar root and decides access. The root comes from
 * TOLLIS_CALENDAR_HOME, else from the data home's calendars folder. A missing root is undetermined
 * until a full-access request creates it, and a path that is a file is denied and left untouched.
 */
#include "CalendarStore/CalendarAccess.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using tollis::platform::CalendarAccess;
using tollis::platform::CalendarAuthorizationStatus;

TEST(CalendarAccess, TheRootComesFromTheEnvironment)
{
    // With the variable unset, the root falls back to <data home>/calendars.
    EXPECT_EQ(CalendarAccess::defaultRootPath(), tollis::test::calendarHome());
    qunsetenv("TOLLIS_CALENDAR_HOME");
    EXPECT_EQ(CalendarAccess::defaultRootPath(), tollis::test::dataHome() + QStringLiteral("/calendars"));
}

TEST(CalendarAccess, AMissingRootIsUndeterminedUntilTheRequestCreatesIt)
{
    const QString root = CalendarAccess::defaultRootPath();
    // Each test starts without the root folder, and asking for the status must not create it.
    ASSERT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(CalendarAccess::status(), CalendarAuthorizationStatus::notDetermined);

    const auto answer = CalendarAccess::requestFullAccess();
    EXPECT_TRUE(answer.granted);
    EXPECT_FALSE(answer.error);
    EXPECT_TRUE(QFileInfo(root).isDir());
    EXPECT_EQ(CalendarAccess::status(), CalendarAuthorizationStatus::fullAccess);
    // Once the folder exists, a second request is granted again.
    EXPECT_TRUE(CalendarAccess::requestFullAccess().granted);
}

TEST(CalendarAccess, ARootThatIsNoFolderIsDeniedAndLeftAlone)
{
    const QString root = tollis::test::testHome() + QStringLiteral("/not-a-folder");
    QFile file(root);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();

    EXPECT_EQ(CalendarAccess::status(root), CalendarAuthorizationStatus::denied);
    // Denied is an answer, not an error: there is no error text, and the file stays a file.
    const auto answer = CalendarAccess::requestFullAccess(root);
    EXPECT_FALSE(answer.granted);
    EXPECT_FALSE(answer.error);
    EXPECT_TRUE(QFileInfo(root).isFile());

    // Below a file nothing can be created: the request itself fails.
    const auto below = CalendarAccess::requestFullAccess(root + QStringLiteral("/calendars"));
    // Here creating the folder fails, so the answer carries an error instead of a plain refusal.
    EXPECT_FALSE(below.granted);
    ASSERT_TRUE(below.error);
    EXPECT_TRUE(below.error->contains(QStringLiteral("could not be created")));
}
