// Starts the application's real start-up and main window on the display the
// test command provides (Xvfb), keeps a picture of the window in the build
// folder, and checks what the window shows and how it reacts.
#include "tollisApp.h"

#include <MeetAlarmNavigationPayload.h>
#include <Notifications/NotificationCenter.h>
#include <TestEnvironment.h>

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include "MainWindowFixture.h"

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::app::MeetAlarmNavigationPayload;
using tollis::app::tollisApp;
using tollis::platform::NotificationCenter;

using tollis::test::findItem;

namespace {

using tollis::test::isShown;

void clickRow(QQuickWindow *window, QQuickItem *row)
{
    ASSERT_TRUE(row);
    tollis::test::clickCentre(window, row);
}

using MainWindowTest = tollis::test::MainWindowFixture;

TEST_F(MainWindowTest, showsSidebarAndPlaceholderAndReactsToRowsAndSettingsCommand)
{
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    QQuickItem *root = window->contentItem();

    const QStringList rows = {QStringLiteral("sidebarRow-calendar"), QStringLiteral("sidebarRow-checklist"),
                              QStringLiteral("sidebarRow-book.closed")};
    const QStringList titles = {QStringLiteral("Schedule"), QStringLiteral("Projects"), QStringLiteral("Logbook")};
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, rows.first())); }));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QQuickItem *row = findItem(root, rows[i]);
        ASSERT_TRUE(isShown(row)) << qPrintable(rows[i]);
        EXPECT_EQ(row->property("text").toString(), titles[i]);
        EXPECT_FALSE(row->property("highlighted").toBool()) << "no row is selected at launch";
    }
    EXPECT_TRUE(isShown(findItem(root, QStringLiteral("detailPlaceholder"))));
    EXPECT_TRUE(isShown(findItem(root, QStringLiteral("miniCalendarView"))));
    EXPECT_TRUE(isShown(findItem(root, QStringLiteral("userProfileChipView"))));

    // The sidebar opens at its ideal width.
    EXPECT_NEAR(findItem(root, QStringLiteral("sidebar"))->width(), 264, 1);

    // The picture, kept as a build artifact.
    tollis::test::saveArtifact(window, QStringLiteral("main-window"));

    // A tap on the schedule row shows the schedule and highlights the row.
    QQuickItem *scheduleRow = findItem(root, rows.first());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      scheduleRow->mapToScene(QPointF(scheduleRow->width() / 2, scheduleRow->height() / 2)).toPoint());
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, QStringLiteral("dailyEventsView"))); }));
    EXPECT_TRUE(scheduleRow->property("highlighted").toBool());
    EXPECT_FALSE(findItem(root, QStringLiteral("detailPlaceholder")));

    // Ctrl+, posts showUserSettings once per use and opens the settings sheet.
    int posts = 0;
    QObject guard;
    NotificationCenter::instance()->observe(NotificationCenter::showUserSettings, &guard, [&](const QVariant &) { ++posts; });
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return posts == 1; }));
    auto *sheet = window->findChild<QObject *>(QStringLiteral("userSettingsSheet"));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return sheet->property("opened").toBool(); }));
    tollis::test::saveArtifact(window, QStringLiteral("main-window-settings"));
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return posts == 2; }));
    EXPECT_TRUE(sheet->property("opened").toBool()) << "a second use while open changes nothing";
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !sheet->property("visible").toBool(); }));

    // Every screen loads; a tapped alarm brings the schedule back with the
    // alarm waiting for it.
    clickRow(window, findItem(root, rows[1]));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, QStringLiteral("projectsView"))); }));
    clickRow(window, findItem(root, rows[2]));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(findItem(root, QStringLiteral("bitacoraView"))); }));
    EXPECT_FALSE(findItem(root, QStringLiteral("projectsView"))) << "the screen left is dropped";

    NotificationCenter::instance()->post(
        NotificationCenter::openMeetFromAlarm,
        QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Stand-up"), QDateTime(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC)}));
    QQuickItem *schedule = nullptr;
    ASSERT_TRUE(tollis::test::waitUntil([&] { return isShown(schedule = findItem(root, QStringLiteral("dailyEventsView"))); }));
    auto *handOff = schedule->property("handOff").value<QObject *>();
    ASSERT_TRUE(handOff);
    EXPECT_EQ(handOff->property("pendingMeetName").toString(), QStringLiteral("Stand-up"));
    EXPECT_TRUE(scheduleRow->property("highlighted").toBool());

    // The sidebar toggle hides the sidebar and brings it back.
    QQuickItem *sidebar = findItem(root, QStringLiteral("sidebar"));
    clickRow(window, findItem(root, QStringLiteral("sidebarToggle")));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !sidebar->isVisible(); }));
    clickRow(window, findItem(root, QStringLiteral("sidebarToggle")));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return sidebar->isVisible(); }));
}

TEST_F(MainWindowTest, spanishSystemShowsSpanishSidebar)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    QQuickItem *row = waitForItem(QStringLiteral("sidebarRow-book.closed"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("text").toString(), QStringLiteral("Bitácora"));
    QLocale::setDefault(before);
}

} // namespace
