/*
 * Tests the login autostart entries written for each widget family: the path each goes to,
 * enabling and disabling, and how the program path is quoted into the Exec key. A desktop-entry
 * validator checks each written file, and also the launcher entry shipped with the build.
 */
#include "DesktopFileValidator.h"
#include "ScheduleWidgetAutostart.h"

#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <TestFiles.h>

#include <QFile>

#include <gtest/gtest.h>

using namespace tollis::widget;

namespace {

TEST(ScheduleWidgetAutostart, StartAtLoginWritesAValidEntryPerFamilyAndRemovesIt)
{
    const QString program = QStringLiteral("/usr/bin/tollis-widget");
    const QString path = ScheduleWidgetAutostart::filePath(ScheduleWidgetFamily::systemLarge);
    // There is one file per family under the autostart folder of the test's config home, and the
    // large family's file name ends in "-large".
    EXPECT_EQ(path, tollis::test::configHome() + QStringLiteral("/autostart/tollis-widget-large.desktop"));
    EXPECT_FALSE(ScheduleWidgetAutostart::isEnabled(ScheduleWidgetFamily::systemLarge));

    ASSERT_TRUE(ScheduleWidgetAutostart::setEnabled(ScheduleWidgetFamily::systemLarge, true, program));
    EXPECT_TRUE(ScheduleWidgetAutostart::isEnabled(ScheduleWidgetFamily::systemLarge));
    EXPECT_FALSE(ScheduleWidgetAutostart::isEnabled(ScheduleWidgetFamily::systemSmall));
    EXPECT_TRUE(tollis::test::readFile(path).contains("\nExec=/usr/bin/tollis-widget --family large\n"));
    EXPECT_TRUE(tollis::test::validDesktopEntry(path));

    ASSERT_TRUE(ScheduleWidgetAutostart::setEnabled(ScheduleWidgetFamily::systemLarge, false, program));
    EXPECT_FALSE(QFile::exists(path));
    // Disabling again, with the file already gone, still returns true.
    EXPECT_TRUE(ScheduleWidgetAutostart::setEnabled(ScheduleWidgetFamily::systemLarge, false, program))
        << "removing what is not there succeeds";
}

TEST(ScheduleWidgetAutostart, ProgramPathsAreQuotedAsTheExecRuleAsks)
{
    struct Case { const char *program; const char *exec; };
    const Case cases[] = {
        {"/opt/tollis/bin/tollis-widget", "/opt/tollis/bin/tollis-widget --family small"},
        {"/home/ana/My Apps/tollis-widget", "\"/home/ana/My Apps/tollis-widget\" --family small"},
        // In quotes "$" and "\" take a backslash; the file then doubles
        // every backslash, and "%" is doubled for the field codes.
        {"/home/ana/$dir/100%/a\\b", "\"/home/ana/\\\\$dir/100%%/a\\\\\\\\b\" --family small"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = QString::fromUtf8(c.program);
        EXPECT_EQ(ScheduleWidgetAutostart::execValue({program, QStringLiteral("--family"), QStringLiteral("small")}),
                  QString::fromUtf8(c.exec));
        ASSERT_TRUE(ScheduleWidgetAutostart::setEnabled(ScheduleWidgetFamily::systemSmall, true, program));
        EXPECT_TRUE(tollis::test::validDesktopEntry(ScheduleWidgetAutostart::filePath(ScheduleWidgetFamily::systemSmall)));
    }
    // A newline in the program path is refused, since it would begin a new key line in the entry.
    EXPECT_FALSE(ScheduleWidgetAutostart::setEnabled(ScheduleWidgetFamily::systemSmall, true,
                                                     QStringLiteral("/tmp/a\nExec=evil")));
}

TEST(ScheduleWidgetAutostart, TheLauncherEntryIsValid)
{
    EXPECT_TRUE(tollis::test::validDesktopEntry(QStringLiteral(TOLLIS_WIDGET_DESKTOP_FILE)));
}

} // namespace
