/*
 * Drives real schedule widget windows on the test's display and checks their layout, day stepping,
 * redraw timing, appearance and context menu. The fixture writes one-event iCalendar bodies into
 * two calendar folders and pins the clock through the host's `now` callback. It then starts hosts
 * of a chosen family, all on one shared QQmlEngine, and keeps them in a vector until a test clears
 * it or TearDown runs. Tests find QML items by objectName, read their text, visibility and colour,
 * and send mouse and key input. They compare the results with the day offset store, the autostart
 * entry and the view model, and some tests save window grabs as PNG files.
 */
#include "DesktopFileValidator.h"
#include "ScheduleWidgetAutostart.h"
#include "ScheduleWidgetColor.h"
#include "ScheduleWidgetDayOffsetStore.h"
#include "ScheduleWidgetHost.h"
#include "ScheduleWidgetLocalization.h"

#include <AccountProviderEnum.h>
#include <CalendarFolders.h>
#include <EnabledCalendarAccountsStore.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <TestFiles.h>
#include <WidgetCenter/WidgetCenter.h>

#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <memory>

// Registers the statically linked plugin so the widget's QML module resolves when a host loads its
// window.
Q_IMPORT_QML_PLUGIN(TollisWidgetPlugin)

using tollis::calendarproviders::AccountProviderEnum;
using tollis::calendarproviders::EnabledCalendarAccountsStore;
using tollis::meetings::ReadableColor;
using tollis::platform::WidgetCenter;
using namespace tollis::widget;

namespace {

// Event times and the host's calendar both use this zone, so a meeting written at 09:00 is read
// back at 09:00 with no offset.
const QTimeZone utc = QTimeZone::utc();

// The real widget windows on the test's own display, over a calendar
// folder, at a pinned moment: 08:00 on Friday 14 March 2025 (UTC).
class ScheduleWidgetWindowTest : public testing::Test
{
protected:
    // Sets the process up before any host exists. The US English locale is what makes texts such
    // as "Friday", "Previous day" and "+3 more" match. Saving the enabled accounts must succeed,
    // or the test stops here. `work` and `family` hold the identifiers that makeCalendar returns,
    // and writeEvent later takes them.
    void SetUp() override
    {
        ScheduleWidgetHost::prepareProcess();
        ScheduleWidgetLocalization::install(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(EnabledCalendarAccountsStore::save({AccountProviderEnum::eventKit}));
        work = tollis::test::makeCalendar(QStringLiteral("local/work"), QStringLiteral("Work"), QStringLiteral("#5CC2C6"));
        family = tollis::test::makeCalendar(QStringLiteral("local/family"), QStringLiteral("Family"),
                                            QStringLiteral("#FF9500"));
    }

    // Hosts are destroyed before the engine member they were shown on. The palette is reset so
    // that a dark palette set by one test does not carry into the next.
    void TearDown() override
    {
        hosts.clear();
        QGuiApplication::setPalette(QPalette());
    }

    // Writes a minimal event with a random UID and file name. Start and end are formatted in UTC
    // with a Z suffix. For example, 09:00 and 15 minutes gives DTSTART ending T090000Z and DTEND
    // ending T091500Z.
    static void event(const QString &calendar, const QString &name, const QDateTime &start, int minutes)
    {
        const QString format = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
        tollis::test::writeEvent(calendar, QUuid::createUuid().toString(QUuid::WithoutBraces),
                                 "UID:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "\nSUMMARY:" + name.toUtf8()
                                     + "\nDTSTART:" + start.toUTC().toString(format).toLatin1()
                                     + "\nDTEND:" + start.addSecs(minutes * 60).toUTC().toString(format).toLatin1());
    }

    // Uses DATE values with an exclusive end on the following day, so the event covers exactly the
    // one given day.
    static void allDayEvent(const QString &calendar, const QString &name, const QDate &day)
    {
        tollis::test::writeEvent(calendar, QUuid::createUuid().toString(QUuid::WithoutBraces),
                                 "UID:" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "\nSUMMARY:" + name.toUtf8()
                                     + "\nDTSTART;VALUE=DATE:" + day.toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                     + "\nDTEND;VALUE=DATE:" + day.addDays(1).toString(QStringLiteral("yyyyMMdd")).toLatin1());
    }

    // A working day: ten meetings (more than the large widget shows) and
    // two all-day ones.
    void fillTheDay()
    {
        const QDate day(2025, 3, 14);
        // The `work` flag picks the calendar: five meetings go to each, all in UTC, on the same
        // day as the pinned clock.
        const struct { int hour; int minute; int minutes; const char *name; bool work; } meetings[] = {
            {9, 0, 15, "Standup", true},
            {9, 30, 60, "Design review: widget header and the all-day section", true},
            {10, 45, 30, "Call with the printer", false},
            {11, 30, 45, "Budget", true},
            {13, 0, 60, "Lunch with Ana", false},
            {14, 5, 90, "Quarterly planning", true},
            {16, 0, 30, "Interview", true},
            {17, 0, 20, "Pick up the bike", false},
            {18, 30, 120, "Choir rehearsal", false},
            {20, 0, 60, "Book club", false},
        };
        for (const auto &m : meetings)
            event(m.work ? work : family, QString::fromUtf8(m.name), QDateTime(day, QTime(m.hour, m.minute), utc), m.minutes);
        allDayEvent(family, QStringLiteral("Ana's birthday"), day);
        allDayEvent(work, QStringLiteral("Company offsite in Lisbon, the whole team"), day);
    }

    ScheduleWidgetHost &start(ScheduleWidgetFamily size)
    {
        // The 50 ms clock check lets the host notice quickly when a test moves `now` forward. The
        // program path ends up in the autostart entry's Exec line.
        ScheduleWidgetHost::Options options;
        options.family = size;
        options.calendar = utc;
        // Captures the fixture, so a test that assigns `now` moves the host's clock without
        // restarting it.
        options.now = [this] { return now; };
        options.clockCheckIntervalMs = 50;
        options.program = QStringLiteral("/usr/bin/tollis-widget");
        auto host = std::make_unique<ScheduleWidgetHost>(options);
        // EXPECT rather than ASSERT, so a host that fails to show is still stored and destroyed in
        // TearDown.
        EXPECT_TRUE(host->show(engine));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host->window(), tollis::test::waitLimitMs));
        // The placeholder at once, then the first timeline.
        EXPECT_TRUE(tollis::test::waitUntil([&] { return host->drawnEntryCount() >= 2; }));
        // Each host lives on the heap behind a unique_ptr, so the returned reference stays valid
        // while the vector grows. It is invalidated when `hosts` is cleared.
        hosts.push_back(std::move(host));
        return *hosts.back();
    }

    // Searches the root item's QObject descendants recursively and records a failure naming the
    // missing item. It returns null on a miss, which click then asserts on.
    static QQuickItem *item(ScheduleWidgetHost &host, const char *name)
    {
        QQuickItem *found = host.rootItem()->findChild<QQuickItem *>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    static QString text(ScheduleWidgetHost &host, const char *name)
    {
        // Yields an empty string when the item is missing, so a text comparison fails rather than
        // crashing.
        QQuickItem *found = item(host, name);
        return found ? found->property("text").toString() : QString();
    }

    // How many items of this name the visual tree shows (list rows are not
    // QObject children of the view).
    static int visibleCount(QQuickItem *root, const char *name)
    {
        // QQuickItem::isVisible reports effective visibility, so an item under a hidden parent is
        // not counted. The recursion walks childItems, the visual tree, which is where list
        // delegates live.
        int count = root->isVisible() && root->objectName() == QLatin1String(name) ? 1 : 0;
        const QList<QQuickItem *> children = root->childItems();
        for (QQuickItem *child : children)
            count += visibleCount(child, name);
        return count;
    }

    static void click(ScheduleWidgetHost &host, QQuickItem *target, Qt::MouseButton button = Qt::LeftButton)
    {
        // A fatal assertion here returns only from this helper; the calling test carries on.
        ASSERT_TRUE(target);
        // Clicks the item's centre, mapped to scene coordinates, which are the window coordinates
        // for a QQuickWindow.
        QTest::mouseClick(host.window(), button, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }

    // The header's weekday name as drawn, against the widget's background.
    static double weekdayContrast(ScheduleWidgetHost &host)
    {
        QQuickItem *weekday = item(host, "weekdayName");
        // Returns 0 when the item is missing, which fails every EXPECT_GE against the minimum
        // contrast.
        if (!weekday)
            return 0;
        return ReadableColor::contrastRatio(rgbOf(weekday->property("color").value<QColor>()), rgbOf(host.window()->color()));
    }

    static void saveArtifact(ScheduleWidgetHost &host, const QString &name)
    {
        // Creates the whole directory chain if needed. The file is written as <artifacts
        // dir>/<name>.png.
        QDir().mkpath(QStringLiteral(TOLLIS_ARTIFACTS_DIR));
        const QImage picture = host.window()->grabWindow();
        ASSERT_FALSE(picture.isNull());
        ASSERT_TRUE(picture.save(QStringLiteral(TOLLIS_ARTIFACTS_DIR "/") + name + QStringLiteral(".png")));
    }

    QString work;
    QString family;
    // Pinned to 08:00 UTC on the Friday used by all events. Tests may advance it to drive the
    // host's clock.
    QDateTime now = QDateTime(QDate(2025, 3, 14), QTime(8, 0), utc);
    // One engine is shared by every host of a test. It is declared before `hosts`, so the hosts
    // are destroyed first.
    QQmlEngine engine;
    std::vector<std::unique_ptr<ScheduleWidgetHost>> hosts;
};

TEST_F(ScheduleWidgetWindowTest, EachFamilyHasItsSizeAndAChevronStepsEveryRunningWidget)
{
    // One meeting the day before and one the day after, so stepping to a neighbouring day changes
    // what the list shows.
    event(work, QStringLiteral("Retro"), QDateTime(QDate(2025, 3, 13), QTime(15, 0), utc), 60);
    event(family, QStringLiteral("Brunch"), QDateTime(QDate(2025, 3, 15), QTime(11, 0), utc), 90);
    ScheduleWidgetHost &small = start(ScheduleWidgetFamily::systemSmall);
    ScheduleWidgetHost &medium = start(ScheduleWidgetFamily::systemMedium);
    ScheduleWidgetHost &large = start(ScheduleWidgetFamily::systemLarge);
    EXPECT_EQ(small.window()->size(), QSize(170, 170));
    EXPECT_EQ(medium.window()->size(), QSize(364, 170));
    EXPECT_EQ(large.window()->size(), QSize(364, 382));
    // Frameless, kept below other windows, and a tool window.
    EXPECT_TRUE(small.window()->flags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::Tool));

    const auto allShow = [&](int day, const QString &weekday) {
        for (ScheduleWidgetHost *host : {&small, &medium, &large}) {
            // The day number is drawn with a leading space, for example " 14". The lambda fails as
            // soon as any one of the three hosts differs.
            if (text(*host, "dayNumber") != QStringLiteral(" %1").arg(day) || text(*host, "weekdayName") != weekday)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(allShow(14, QStringLiteral("Friday")));

    // Each family's chevron moves all three.
    struct Step { ScheduleWidgetHost *host; const char *button; qint64 offset; int day; const char *weekday; };
    // The offsets chain from 0: large steps forward to +1, small steps back to 0, and medium steps
    // back to -1. This shows that a chevron in one widget moves all three.
    const Step steps[] = {
        {&large, "nextDayButton", 1, 15, "Saturday"},
        {&small, "previousDayButton", 0, 14, "Friday"},
        {&medium, "previousDayButton", -1, 13, "Thursday"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.button);
        click(*step.host, item(*step.host, step.button));
        EXPECT_TRUE(tollis::test::waitUntil([&] { return ScheduleWidgetDayOffsetStore::load() == step.offset; }));
        EXPECT_TRUE(tollis::test::waitUntil([&] { return allShow(step.day, QString::fromLatin1(step.weekday)); }));
    }
    // The store file holds the offset as plain text, so after the last step it reads "-1".
    EXPECT_EQ(tollis::test::readFile(ScheduleWidgetDayOffsetStore::filePath()), "-1");
    EXPECT_EQ(large.viewModel()->entry().dayOffset, -1);
    ASSERT_EQ(large.viewModel()->visibleMeetings().size(), 1);
    // Stepped back to Thursday, the large widget lists only that day's meeting.
    EXPECT_EQ(large.viewModel()->visibleMeetings().first().metName, QStringLiteral("Retro"));
}

TEST_F(ScheduleWidgetWindowTest, TheKeyboardReachesTheChevrons)
{
    ScheduleWidgetHost &host = start(ScheduleWidgetFamily::systemMedium);
    // The window must be active before Tab presses can move focus inside it.
    host.window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.window(), tollis::test::waitLimitMs));
    QQuickItem *previous = item(host, "previousDayButton");
    QQuickItem *next = item(host, "nextDayButton");
    ASSERT_TRUE(previous && next);
    EXPECT_EQ(previous->property("text").toString(), QStringLiteral("Previous day"));
    EXPECT_EQ(next->property("text").toString(), QStringLiteral("Next day"));

    // The first Tab lands on the previous-day button and the second on the next-day button. Space
    // then presses the focused chevron.
    QTest::keyClick(host.window(), Qt::Key_Tab);
    EXPECT_TRUE(tollis::test::waitUntil([&] { return previous->hasActiveFocus(); }));
    QTest::keyClick(host.window(), Qt::Key_Tab);
    EXPECT_TRUE(tollis::test::waitUntil([&] { return next->hasActiveFocus(); }));
    QTest::keyClick(host.window(), Qt::Key_Space);
    EXPECT_TRUE(tollis::test::waitUntil([&] { return ScheduleWidgetDayOffsetStore::load() == 1; }));
}

TEST_F(ScheduleWidgetWindowTest, AtTenDaysAChevronLeavesAClearSquareOfItsOwnSize)
{
    struct Case { QByteArray stored; const char *hidden; const char *shown; QSizeF square; };
    // At -10 the previous chevron hides, and at +10 the next chevron hides. The squares holding
    // them are 20 by 20 and 12 by 12 respectively.
    const Case cases[] = {
        {"-10", "previousDayButton", "nextDayButton", QSizeF(20, 20)},
        {"10", "nextDayButton", "previousDayButton", QSizeF(12, 12)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hidden);
        // The store file is written before the host starts, so the host reads the limit offset on
        // its first draw.
        ASSERT_TRUE(tollis::test::writeFile(ScheduleWidgetDayOffsetStore::filePath(), c.stored));
        ScheduleWidgetHost &host = start(ScheduleWidgetFamily::systemLarge);
        QQuickItem *hidden = item(host, c.hidden);
        ASSERT_TRUE(hidden);
        EXPECT_FALSE(hidden->isVisible());
        // Only the chevron hides; its parent square keeps its size and stays visible, so the
        // header layout does not shift.
        EXPECT_EQ(hidden->parentItem()->size(), c.square);
        EXPECT_TRUE(hidden->parentItem()->isVisible()) << "the square keeps its place";
        EXPECT_TRUE(item(host, c.shown)->isVisible());
    }
}

TEST_F(ScheduleWidgetWindowTest, PicturesOfADayAnEmptyDayAndNoAccess)
{
    fillTheDay();
    ScheduleWidgetHost &large = start(ScheduleWidgetFamily::systemLarge);
    // Eight rows would push the line out under the two all-day rows.
    EXPECT_TRUE(tollis::test::waitUntil([&] { return large.viewModel()->visibleMeetings().size() == 7; }));
    EXPECT_TRUE(item(large, "allDaySection")->isVisible());
    EXPECT_TRUE(item(large, "allDaySeparator")->isVisible());
    EXPECT_TRUE(item(large, "overflowLine")->isVisible());
    // Ten meetings minus seven shown leaves "+3 more".
    EXPECT_EQ(text(large, "overflowLine"), QStringLiteral("+3 more"));
    EXPECT_FALSE(item(large, "stateMessage")->isVisible());
    EXPECT_GE(weekdayContrast(large), ReadableColor::minimumContrast);
    saveArtifact(large, QStringLiteral("widget-day"));

    ScheduleWidgetHost &medium = start(ScheduleWidgetFamily::systemMedium);
    EXPECT_FALSE(item(medium, "allDaySection")->isVisible());
    // The medium widget hides the all-day section, and "+7 more" means it shows three of the ten
    // meetings.
    EXPECT_EQ(text(medium, "overflowLine"), QStringLiteral("+7 more"));
    saveArtifact(medium, QStringLiteral("widget-day-medium"));
    ScheduleWidgetHost &small = start(ScheduleWidgetFamily::systemSmall);
    saveArtifact(small, QStringLiteral("widget-day-small"));

    // The dark appearance follows the palette.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::WindowText, Qt::white);
    QGuiApplication::setPalette(dark);
    EXPECT_TRUE(tollis::test::waitUntil([&] { return large.viewModel()->isDark(); }));
    // In dark appearance the window colour becomes pure black, not the palette's own colour.
    EXPECT_EQ(large.window()->color(), QColor(Qt::black));
    // Seven rows give six separators; none is drawn above the first row or below the last.
    EXPECT_EQ(visibleCount(large.rootItem(), "rowSeparator"), 6) << "between rows only";
    EXPECT_GE(weekdayContrast(large), ReadableColor::minimumContrast);
    saveArtifact(large, QStringLiteral("widget-day-dark"));
    // Restores the light palette and drops all hosts, so the next host reads the newly saved
    // offset from scratch.
    QGuiApplication::setPalette(QPalette());
    hosts.clear();

    // Another day with nothing on it.
    ASSERT_TRUE(ScheduleWidgetDayOffsetStore::save(2));
    ScheduleWidgetHost &empty = start(ScheduleWidgetFamily::systemLarge);
    EXPECT_TRUE(item(empty, "stateMessage")->isVisible());
    EXPECT_EQ(text(empty, "stateMessage"), QStringLiteral("No meetings to show"));
    EXPECT_FALSE(item(empty, "eventList")->isVisible());
    saveArtifact(empty, QStringLiteral("widget-empty"));
    hosts.clear();

    // A calendar root that cannot be used, today.
    ASSERT_TRUE(ScheduleWidgetDayOffsetStore::save(0));
    // Replaces the calendar root with a plain file. The path exists but cannot be read as a
    // folder, and the entry reports an access error.
    QDir(tollis::test::calendarHome()).removeRecursively();
    ASSERT_TRUE(tollis::test::writeFile(tollis::test::calendarHome(), "not a folder"));
    ScheduleWidgetHost &denied = start(ScheduleWidgetFamily::systemLarge);
    EXPECT_TRUE(denied.viewModel()->entry().hasAccessError);
    // Compares with the translated string for the id, so the check follows the installed
    // translation.
    EXPECT_EQ(text(denied, "stateMessage"), qtTrId("schedule-widget-no-permission"));
    saveArtifact(denied, QStringLiteral("widget-no-access"));
}

TEST_F(ScheduleWidgetWindowTest, RowsGiveWayToAllDayMeetingsAndTheOverflowLineStaysInside)
{
    const QDate day(2025, 3, 14);
    // Twelve half-hour meetings start hourly from 09:00 to 20:00, more than the large widget can
    // list.
    for (int i = 0; i < 12; ++i)
        event(work, QStringLiteral("Meeting %1").arg(i + 1), QDateTime(day, QTime(9 + i, 0), utc), 30);
    const char *allDay[] = {"Ana's birthday", "Company offsite", "Release freeze", "Public holiday in Lisbon",
                            "Conference day two"};
    // The upper bound on rows for the first pass. After each pass it becomes the previous count,
    // so rows may never increase as all-day meetings accumulate.
    int rowsBefore = 8;
    for (int count = 1; count <= 5; ++count) {
        SCOPED_TRACE(count);
        // The events accumulate: the n-th pass has n all-day meetings plus all twelve timed ones.
        // Each pass starts a fresh large host.
        allDayEvent(family, QString::fromLatin1(allDay[count - 1]), day);
        ScheduleWidgetHost &large = start(ScheduleWidgetFamily::systemLarge);
        ASSERT_EQ(large.viewModel()->allDayMeetings().size(), count);
        QQuickItem *line = item(large, "overflowLine");
        ASSERT_TRUE(line && line->isVisible());
        // Once the all-day rows are laid out (their heights settle over a
        // few passes), the line stays out of the bottom margin.
        const auto lineBottom = [&] { return line->mapToScene(QPointF(0, line->height())).y(); };
        const auto shownRows = [&] { return int(large.viewModel()->visibleMeetings().size()); };
        // Waits for a settled layout: no negative list space, the overflow line's bottom at least
        // 14 px above the window's bottom, and no more rows than before.
        EXPECT_TRUE(tollis::test::waitUntil([&] {
            return large.viewModel()->listSpace() >= 0 && lineBottom() <= large.window()->height() - 14 && shownRows() <= rowsBefore;
        })) << lineBottom();
        const int rows = shownRows();
        EXPECT_EQ(visibleCount(large.rootItem(), "rowSeparator"), rows - 1);
        // The line counts every hidden meeting; for example, six rows shown gives "+6 more".
        EXPECT_EQ(text(large, "overflowLine"), QStringLiteral("+%1 more").arg(12 - rows)) << "the hidden rows are counted";
        EXPECT_LE(rows, rowsBefore) << "a further all-day row never brings a row back";
        EXPECT_GE(rows, 3) << "the list gives way only as far as it must";
        if (count == 4) {
            EXPECT_LT(rows, 8);
            saveArtifact(large, QStringLiteral("widget-large-four-all-day"));
        }
        rowsBefore = rows;
        // Drops the host so the next pass starts a new one over the grown set of all-day meetings.
        hosts.clear();
    }
}

TEST_F(ScheduleWidgetWindowTest, RebuildsOnARequestAndAtTheReloadDate)
{
    event(work, QStringLiteral("Standup"), QDateTime(QDate(2025, 3, 14), QTime(9, 0), utc), 15);
    ScheduleWidgetHost &host = start(ScheduleWidgetFamily::systemMedium);
    EXPECT_EQ(host.viewModel()->entry().meetings.size(), 1);
    // With one meeting on the day, the first timeline asks to be reloaded 15 minutes after the
    // pinned moment.
    EXPECT_EQ(host.reloadDate(), now.addSecs(15 * 60));

    // The application saved an event and asked for a reload.
    event(family, QStringLiteral("Dentist"), QDateTime(QDate(2025, 3, 14), QTime(16, 0), utc), 45);
    // Asks every widget to rebuild. The host picks up the newly written family event without any
    // change to the clock.
    ASSERT_TRUE(WidgetCenter::reloadAllTimelines());
    EXPECT_TRUE(tollis::test::waitUntil([&] { return host.viewModel()->entry().meetings.size() == 2; }));

    // Time passes (or the machine wakes up) beyond the reload date.
    const int drawn = host.drawnEntryCount();
    // Moves the clock one minute past the reload date. The host's 50 ms clock check sees this and
    // draws a new entry, whose reload date is again 15 minutes ahead.
    now = now.addSecs(16 * 60);
    EXPECT_TRUE(tollis::test::waitUntil([&] { return host.drawnEntryCount() > drawn; }));
    EXPECT_EQ(host.reloadDate(), now.addSecs(15 * 60));
}

TEST_F(ScheduleWidgetWindowTest, WithoutAContainerAStepStillRedraws)
{
    // Replaces the group container with a plain file. The host then cannot watch for reload
    // requests, as the next check confirms.
    const QString container = tollis::test::dataHome() + QStringLiteral("/group.tollis");
    QDir(container).removeRecursively();
    ASSERT_TRUE(tollis::test::writeFile(container, "not a folder"));
    ScheduleWidgetHost &host = start(ScheduleWidgetFamily::systemMedium);
    EXPECT_FALSE(host.isWatchingReloadRequests());
    const int drawn = host.drawnEntryCount();
    click(host, item(host, "nextDayButton"));
    EXPECT_TRUE(tollis::test::waitUntil([&] { return host.drawnEntryCount() > drawn; }));
    // A new entry is drawn after the click, yet the entry's offset is still 0.
    EXPECT_EQ(host.viewModel()->entry().dayOffset, 0);
}

TEST_F(ScheduleWidgetWindowTest, TheMenuTurnsStartAtLoginOnAndOffAndCloses)
{
    ScheduleWidgetHost &host = start(ScheduleWidgetFamily::systemSmall);
    QObject *menu = host.rootItem()->findChild<QObject *>(QStringLiteral("contextMenu"));
    ASSERT_TRUE(menu);
    const QString entry = ScheduleWidgetAutostart::filePath(ScheduleWidgetFamily::systemSmall);
    // A right click on the background, below the header.
    const QPoint background(85, 150);

    // The first pass expects the item unchecked and turns it on, creating the entry file. The
    // second pass expects it checked and turns it off, removing the file.
    for (const bool expected : {true, false}) {
        SCOPED_TRACE(expected);
        QTest::mouseClick(host.window(), Qt::RightButton, Qt::NoModifier, background);
        ASSERT_TRUE(tollis::test::waitUntil([&] { return menu->property("opened").toBool(); }));
        QQuickItem *startAtLogin = host.rootItem()->findChild<QQuickItem *>(QStringLiteral("startAtLoginItem"));
        ASSERT_TRUE(startAtLogin);
        EXPECT_EQ(startAtLogin->property("text").toString(), QStringLiteral("Start at login"));
        // The check mark shows the state before the click, which is the opposite of what the click
        // should produce.
        EXPECT_EQ(startAtLogin->property("checked").toBool(), !expected);
        if (expected)
            saveArtifact(host, QStringLiteral("widget-menu"));
        click(host, startAtLogin);
        EXPECT_TRUE(tollis::test::waitUntil([&] { return QFile::exists(entry) == expected; }));
        EXPECT_EQ(host.viewModel()->startsAtLogin(), expected);
        // Choosing the item also closes the menu.
        EXPECT_TRUE(tollis::test::waitUntil([&] { return !menu->property("visible").toBool(); }));
        if (expected) {
            EXPECT_TRUE(tollis::test::validDesktopEntry(entry));
            // The Exec line combines the program path set in start with the small family's
            // argument.
            EXPECT_TRUE(tollis::test::readFile(entry).contains("Exec=/usr/bin/tollis-widget --family small\n"));
        }
    }

    // Listens for the host's close signal before the menu's close item is clicked. The signal must
    // fire exactly once.
    QSignalSpy closing(&host, &ScheduleWidgetHost::closeRequested);
    QTest::mouseClick(host.window(), Qt::RightButton, Qt::NoModifier, background);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return menu->property("opened").toBool(); }));
    click(host, host.rootItem()->findChild<QQuickItem *>(QStringLiteral("closeItem")));
    EXPECT_TRUE(tollis::test::waitUntil([&] { return closing.count() == 1; }));
}

} // namespace
