// The month calendar in the real main window: holiday marks from a
// subscribed holiday calendar, today's disc, the hover bubble, a click on
// a day of the next month that opens the schedule on that day, midnight,
// numbers that read in light and dark, and the calendar as a screen reader
// and the keyboard reach it.
#include "AccessibilityCheck.h"
#include "CalendarFixtures.h"
#include "MainWindowFixture.h"

#include <QtPrinting.h>

#include <AppClock.h>
#include <Color.h>
#include <HolidayMarkerItem.h>
#include <MiniCalendarDaysModel.h>
#include <MiniCalendarViewModel.h>

#include <QtQml/QQmlExtensionPlugin>

// Imports the statically linked QML plugin so the window's QML types resolve in this test binary.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::test::AccessibilityCheck;
using tollis::test::isShown;

namespace {

// Each test gets a fresh main window with an enabled calendar account, two subscribed holiday
// calendars and a clock fixed on 14 December 2026.
class MiniCalendarWindowTest : public tollis::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        // Sunday first, English names.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MainWindowFixture::SetUp();
        tollis::test::registerCalendarAccount();
        // Two holiday calendars with distinct colours both mark 25 December, so Christmas gets two
        // marks.
        const QString spain = tollis::test::makeCalendar("subscriptions/es-holidays", "Festivos de España", "#E5484D");
        const QString world = tollis::test::makeCalendar("subscriptions/world", "World holidays", "#3E63DD");
        tollis::test::writeEvent(spain, "navidad", "UID:navidad\nSUMMARY:Navidad\nDTSTART;VALUE=DATE:20261225\nDTEND;VALUE=DATE:20261226");
        tollis::test::writeEvent(world, "christmas", "UID:christmas\nSUMMARY:Christmas Day\nDTSTART;VALUE=DATE:20261225\nDTEND;VALUE=DATE:20261226");
        // 8 December carries a single mark, from the Spanish calendar.
        tollis::test::writeEvent(spain, "inmaculada", "UID:inmaculada\nSUMMARY:Inmaculada Concepción\nDTSTART;VALUE=DATE:20261208\nDTEND;VALUE=DATE:20261209");
    }

    // The default locale goes back to C only after the base teardown, mirroring the order used in
    // SetUp.
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    // The cell of `day` in the grid on show, or -1.
    static int rowOf(MiniCalendarDaysModel *days, const QDate &day)
    {
        // A linear search over the grid's rows, matching on the date part of each day's id.
        for (int row = 0; row < days->rowCount(); ++row) {
            if (days->data(days->index(row), MiniCalendarDaysModel::DayIdRole).toDateTime().date() == day)
                return row;
        }
        return -1;
    }

    // Opens the window and waits for the month's holiday marks: the
    // calendar's model, or null.
    MiniCalendarViewModel *openWithMarks()
    {
        if (!open())
            return nullptr;
        QQuickItem *view = waitForItem("miniCalendarView");
        auto *model = view ? view->property("viewModel").value<MiniCalendarViewModel *>() : nullptr;
        // Non-empty marks show that the first load has been applied; a timeout also returns null.
        if (!model || !tollis::test::waitUntil([&] { return !model->holidayMarks().isEmpty(); }))
            return nullptr;
        return model;
    }

    // The number of the day at `row`.
    QQuickItem *dayNumber(int row) const
    {
        return tollis::test::findItem(item(QStringLiteral("miniCalendarDaySquare-%1").arg(row)), "miniCalendarDayNumber");
    }

    // Every marked day's number (today's included) reaches 4.5:1 against
    // each colour it stands on.
    void expectReadableMarkedDays(MiniCalendarDaysModel *days, const QColor &backdrop) const
    {
        for (int row = 0; row < days->rowCount(); ++row) {
            const QModelIndex index = days->index(row);
            if (!days->data(index, MiniCalendarDaysModel::IsEmphasisedRole).toBool())
                continue;
            // Reads the colour the QML actually gave the number, then rebuilds its backgrounds
            // from the row's today flag and mark colours with HolidayMarkerItem::digitBackgrounds.
            const QColor digits = dayNumber(row)->property("color").value<QColor>();
            const QList<QColor> backgrounds = HolidayMarkerItem::digitBackgrounds(
                days->data(index, MiniCalendarDaysModel::IsTodayRole).toBool(),
                days->data(index, MiniCalendarDaysModel::MarkColorsRole).toList(), backdrop,
                HolidayMarkerItem::defaultTodayColor);
            for (const QColor &background : backgrounds)
                EXPECT_GE(Color::contrastRatio(digits, background), 4.5)
                    << row << " " << qPrintable(digits.name()) << " on " << qPrintable(background.name());
        }
    }

    // Hovers the day at `row` until its bubble shows.
    bool openBubble(QQuickWindow *window, MiniCalendarViewModel *model, int row, QObject *bubble) const
    {
        QQuickItem *square = item(QStringLiteral("miniCalendarDaySquare-%1").arg(row));
        // Two moves to different points inside the square; success needs both the model's hover
        // index and the bubble's opened state.
        QTest::mouseMove(window, square->mapToScene(QPointF(10, 10)).toPoint());
        QTest::mouseMove(window, square->mapToScene(QPointF(13, 13)).toPoint());
        return tollis::test::waitUntil([&] { return model->hoveredIndex() == row && bubble->property("opened").toBool(); });
    }

    // A local time with no zone given: 14 December 2026 is a Monday, in a December grid that runs
    // from Sunday 29 November to Saturday 9 January.
    AppClock::Override clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
};

TEST_F(MiniCalendarWindowTest, showsMarksAndTodayOpensTheBubbleAndHandsAClickedDayToTheSchedule)
{
    // Waits for the marks so that the checks below see both of Christmas' colours.
    MiniCalendarViewModel *model = openWithMarks();
    ASSERT_TRUE(model);
    QQuickWindow *window = m_window;
    QQuickItem *view = item("miniCalendarView");
    EXPECT_EQ(item("miniCalendarTitle")->property("text").toString(), "December 2026");

    MiniCalendarDaysModel *days = model->days();
    const int christmas = rowOf(days, {2026, 12, 25});
    // Row 15, that is 29 November + 15 days.
    const int today = rowOf(days, {2026, 12, 14});
    ASSERT_GE(christmas, 0);
    // One colour per holiday calendar that marks the day.
    EXPECT_EQ(days->data(days->index(christmas), MiniCalendarDaysModel::MarkColorsRole).toList().size(), 2);
    EXPECT_TRUE(days->data(days->index(today), MiniCalendarDaysModel::IsTodayRole).toBool());
    tollis::test::saveArtifact(window, "mini-calendar");

    // The pointer over Christmas opens one bubble with both titles.
    QQuickItem *square = item(QStringLiteral("miniCalendarDaySquare-%1").arg(christmas));
    ASSERT_TRUE(square);
    QTest::mouseMove(window, square->mapToScene(QPointF(10, 10)).toPoint());
    QTest::mouseMove(window, square->mapToScene(QPointF(13, 13)).toPoint());
    // Hover comes from the model; the bubble's visibility is checked separately below.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return model->hoveredIndex() == christmas; }));
    EXPECT_EQ(model->hoveredTitles(), (QStringList{"Navidad", "Christmas Day"}));
    auto *bubble = view->findChild<QObject *>("miniCalendarBubble");
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return bubble->property("visible").toBool(); }));
    tollis::test::saveArtifact(window, "mini-calendar-bubble");
    // The day's own tooltip follows after its delay.
    QObject *tooltipLoader = square->findChild<QObject *>("miniCalendarDayTooltip");
    ASSERT_TRUE(tooltipLoader);
    QObject *tooltip = nullptr;
    // The tooltip item is made by a loader, so it is read fresh on each poll until it exists and
    // is visible.
    ASSERT_TRUE(tollis::test::waitUntil([&] {
        tooltip = tooltipLoader->property("item").value<QObject *>();
        return tooltip && tooltip->property("visible").toBool();
    }));
    EXPECT_EQ(tooltip->property("contentItem").value<QObject *>()->property("text").toString(),
              days->data(days->index(christmas), MiniCalendarDaysModel::TooltipRole).toString());
    // Moving to the window's far corner leaves the grid, which clears the hover.
    QTest::mouseMove(window, QPoint(window->width() - 10, window->height() - 10));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return model->hoveredIndex() == -1; }));
    EXPECT_FALSE(tooltipLoader->property("item").value<QObject *>()) << "made only while its day is hovered";

    // A day of the next month opens the schedule on that day.
    const int january2 = rowOf(days, {2027, 1, 2});
    // Row 34, 29 November + 34 days, which is a trailing cell of the December grid.
    ASSERT_GE(january2, 0);
    tollis::test::clickCentre(window, item(QStringLiteral("miniCalendarDaySquare-%1").arg(january2)));
    QQuickItem *schedule = waitForItem("dailyEventsView");
    ASSERT_TRUE(schedule);
    QObject *handOff = schedule->property("handOff").value<QObject *>();
    ASSERT_TRUE(handOff);
    // The schedule takes the day over and clears it.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !handOff->property("hasPendingDateSelection").toBool(); }));
    // The schedule selects local midnight of 2 January, on the same local-time basis as the clock.
    EXPECT_EQ(schedule->property("viewModel").value<QObject *>()->property("selectedDate").toDateTime(),
              QDate(2027, 1, 2).startOfDay());
    EXPECT_EQ(item("miniCalendarTitle")->property("text").toString(), "December 2026") << "the month on show stays";
}

TEST_F(MiniCalendarWindowTest, theKeyboardMovesThroughDaysAndPicksOne)
{
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    auto *grid = waitForItem("miniCalendarGrid");
    ASSERT_TRUE(grid);
    // Arrow keys reach the grid only once it holds active focus.
    grid->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Right);
    QTest::keyClick(window, Qt::Key_Down);
    // Cell 0 is Sunday 29 November: right then down is Monday 7 December.
    QTest::keyClick(window, Qt::Key_Return);
    QQuickItem *schedule = waitForItem("dailyEventsView");
    ASSERT_TRUE(schedule);
    QObject *handOff = schedule->property("handOff").value<QObject *>();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !handOff->property("hasPendingDateSelection").toBool(); }));
    EXPECT_EQ(schedule->property("viewModel").value<QObject *>()->property("selectedDate").toDateTime(),
              QDate(2026, 12, 7).startOfDay());
}

TEST_F(MiniCalendarWindowTest, holidayNumbersAndTheBubbleReadInLightAndDark)
{
    MiniCalendarViewModel *model = openWithMarks();
    ASSERT_TRUE(model);
    QQuickWindow *window = m_window;
    QQuickItem *view = item("miniCalendarView");
    MiniCalendarDaysModel *days = model->days();
    auto *bubble = view->findChild<QObject *>("miniCalendarBubble");
    ASSERT_TRUE(bubble);
    const int christmas = rowOf(days, {2026, 12, 25});

    // The app's own palette serves as light, and darkPalette supplies the dark one.
    const QPalette light = QGuiApplication::palette();
    for (const auto &[name, palette] : {std::pair{QStringLiteral("light"), light},
                                        std::pair{QStringLiteral("dark"), tollis::test::darkPalette()}}) {
        SCOPED_TRACE(qPrintable(name));
        // Applied for this pass of the loop only.
        const tollis::test::PaletteOverride shown(palette);
        // The checks wait until the grid reports this palette's Window colour, so digit colours
        // are read only after the switch has reached it.
        ASSERT_TRUE(tollis::test::waitUntil([&] {
            return item("miniCalendarGrid")->property("palette").value<QPalette>().color(QPalette::Window) == palette.color(QPalette::Window);
        }));
        // The Window colour is the backdrop that digitBackgrounds works from.
        expectReadableMarkedDays(days, palette.color(QPalette::Window));
        ASSERT_TRUE(openBubble(window, model, christmas, bubble));
        const QColor bubbleColor = bubble->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        EXPECT_EQ(bubbleColor.alphaF(), 1.0) << "nothing shows through the titles";
        tollis::test::saveArtifact(window, QStringLiteral("mini-calendar-holidays-") + name);
        // Leaving the day clears the hover, so the next pass's openBubble starts with no cell
        // hovered.
        QTest::mouseMove(window, QPoint(window->width() - 10, window->height() - 10));
        ASSERT_TRUE(tollis::test::waitUntil([&] { return model->hoveredIndex() == -1; }));
    }
}

TEST_F(MiniCalendarWindowTest, atMidnightTodaysDiscMovesAndTheMonthStays)
{
    // New Year's Eve: the new day is one of the grid's trailing days.
    clock.set(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 500)));
    // The clock starts half a second before midnight, and the test moves it past midnight itself
    // below.
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    auto *model = waitForItem("miniCalendarView")->property("viewModel").value<MiniCalendarViewModel *>();
    MiniCalendarDaysModel *days = model->days();
    // Rows 32 and 33 of the December grid: 29 November + 32 and + 33 days.
    const int newYearsEve = rowOf(days, {2026, 12, 31});
    const int newYear = rowOf(days, {2027, 1, 1});
    ASSERT_GE(newYear, 0);
    EXPECT_TRUE(days->data(days->index(newYearsEve), MiniCalendarDaysModel::IsTodayRole).toBool());

    // The clock jumps past midnight, and the model must notice this by itself and move today to
    // row 33.
    clock.set(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0, 100)));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return days->data(days->index(newYear), MiniCalendarDaysModel::IsTodayRole).toBool(); }));
    EXPECT_FALSE(days->data(days->index(newYearsEve), MiniCalendarDaysModel::IsTodayRole).toBool());
    // Today moving into a trailing cell does not advance the month on show.
    EXPECT_EQ(item("miniCalendarTitle")->property("text").toString(), "December 2026");
    EXPECT_EQ(dayNumber(newYear)->property("color").value<QColor>(), QColor(Qt::white)) << "on the red disc";
}

// Expected accessible names in one language: the two month buttons, the month title and the
// Christmas cell.
struct CalendarNames
{
    const char *language;
    QLocale locale;
    QString previousMonth;
    QString nextMonth;
    QString month;
    QString christmas;
};

// Lets GoogleTest print a parameter as its language code only.
void PrintTo(const CalendarNames &names, std::ostream *out)
{
    *out << names.language;
}

class MiniCalendarAccessibilityTest : public MiniCalendarWindowTest, public testing::WithParamInterface<CalendarNames>
{
protected:
    // Replaces the English default that the base SetUp set; the tests open the window afterwards,
    // so it is built under this locale.
    void SetUp() override
    {
        MiniCalendarWindowTest::SetUp();
        QLocale::setDefault(GetParam().locale);
    }
};

TEST_P(MiniCalendarAccessibilityTest, everyControlIsNamedPressableAndReachedFromTheKeyboard)
{
    const CalendarNames &names = GetParam();
    // Accessibility is activated before the window opens.
    ASSERT_TRUE(AccessibilityCheck::activate());
    MiniCalendarViewModel *model = openWithMarks();
    ASSERT_TRUE(model);
    QQuickWindow *window = m_window;
    QQuickItem *view = item("miniCalendarView");
    MiniCalendarDaysModel *days = model->days();
    const int christmas = rowOf(days, {2026, 12, 25});
    // A marked day's name joins the weekday, the date and each holiday title, in calendar order.
    EXPECT_EQ(AccessibilityCheck::itemFor(item(QStringLiteral("miniCalendarDaySquare-%1").arg(christmas))).name, names.christmas);

    AccessibilityCheck check(window);
    // Limits the walk to the month calendar's own items.
    check.setScope(view);
    // One day of the month and one of the next stand for the 42 alike.
    const int january2 = rowOf(days, {2027, 1, 2});
    // Every other day cell is skipped when pressing, so only one current-month day and one
    // trailing day are pressed.
    for (int row = 0; row < days->rowCount(); ++row) {
        if (row != christmas && row != january2)
            check.skipPress(item(QStringLiteral("miniCalendarDaySquare-%1").arg(row)));
    }
    const QDateTime shown = model->displayedMonth();
    // Pressing the month buttons moves the display, so between presses the reset steps one month
    // at a time back to the month saved above.
    check.setReset([&] {
        while (model->displayedMonth() < shown)
            model->changeMonth(1);
        while (model->displayedMonth() > shown)
            model->changeMonth(-1);
    });
    const tollis::test::AccessibilityReport report = check.run();
    EXPECT_TRUE(report.isClean()) << report.describe();
    // Exactly three tab stops, in this order, each with its localized name.
    EXPECT_EQ(report.tabOrderNames(), (QStringList{names.previousMonth, names.nextMonth, names.month})) << report.describe();
    EXPECT_EQ(report.pressedNames().size(), 4) << report.describe();

    // The bubble while it is open.
    auto *bubble = view->findChild<QObject *>("miniCalendarBubble");
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(openBubble(window, model, christmas, bubble));
    AccessibilityCheck bubbleCheck(window);
    // Scoped to the parent of the bubble's content item, so only the open bubble is walked.
    bubbleCheck.setScope(bubble->property("contentItem").value<QQuickItem *>()->parentItem());
    const tollis::test::AccessibilityReport bubbleReport = bubbleCheck.run();
    EXPECT_TRUE(bubbleReport.isClean()) << bubbleReport.describe();

    // And the day's tooltip, once it follows.
    QObject *tooltipLoader = item(QStringLiteral("miniCalendarDaySquare-%1").arg(christmas))->findChild<QObject *>("miniCalendarDayTooltip");
    ASSERT_TRUE(tooltipLoader);
    QObject *tooltip = nullptr;
    // Waits for the loader to make the tooltip item and for that item to report that it is opened.
    ASSERT_TRUE(tollis::test::waitUntil([&] {
        tooltip = tooltipLoader->property("item").value<QObject *>();
        return tooltip && tooltip->property("opened").toBool();
    }));
    AccessibilityCheck tooltipCheck(window);
    tooltipCheck.setScope(tooltip->property("contentItem").value<QQuickItem *>()->parentItem());
    const tollis::test::AccessibilityReport tooltipReport = tooltipCheck.run();
    EXPECT_TRUE(tooltipReport.isClean()) << tooltipReport.describe();
}

// Runs the accessibility test once per language, and the name generator tags each run with its
// language code.
INSTANTIATE_TEST_SUITE_P(
    Languages, MiniCalendarAccessibilityTest,
    testing::Values(CalendarNames{"en", QLocale(QLocale::English, QLocale::UnitedStates), "Previous month", "Next month",
                                  "December 2026", "Friday, December 25, Navidad, Christmas Day"},
                    CalendarNames{"es", QLocale(QLocale::Spanish, QLocale::Mexico), "Mes anterior", "Mes siguiente",
                                  "diciembre 2026", "viernes, 25 de diciembre, Navidad, Christmas Day"}),
    [](const testing::TestParamInfo<CalendarNames> &param) { return std::string(param.param.language); });

} // namespace
