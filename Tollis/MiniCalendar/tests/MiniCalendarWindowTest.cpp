// The month calendar in the real main window: holiday marks from a
// subscribed holiday calendar, today's disc, the hover bubble, and a click on
// a day of the next month that opens the schedule on that day.
#include "CalendarFixtures.h"
#include "MainWindowFixture.h"

#include <QtPrinting.h>

#include <AppClock.h>
#include <MiniCalendarDaysModel.h>
#include <MiniCalendarViewModel.h>

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::test::isShown;

namespace {

class MiniCalendarWindowTest : public tollis::test::MainWindowFixture
{
protected:
    void SetUp() override
    {
        // Sunday first, English names.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MainWindowFixture::SetUp();
        tollis::test::registerCalendarAccount();
        const QString spain = tollis::test::makeCalendar("subscriptions/es-holidays", "Festivos de España", "#E5484D");
        const QString world = tollis::test::makeCalendar("subscriptions/world", "World holidays", "#3E63DD");
        tollis::test::writeEvent(spain, "navidad", "UID:navidad\nSUMMARY:Navidad\nDTSTART;VALUE=DATE:20261225\nDTEND;VALUE=DATE:20261226");
        tollis::test::writeEvent(world, "christmas", "UID:christmas\nSUMMARY:Christmas Day\nDTSTART;VALUE=DATE:20261225\nDTEND;VALUE=DATE:20261226");
        tollis::test::writeEvent(spain, "inmaculada", "UID:inmaculada\nSUMMARY:Inmaculada Concepción\nDTSTART;VALUE=DATE:20261208\nDTEND;VALUE=DATE:20261209");
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        QLocale::setDefault(QLocale::c());
    }

    // The cell of `day` in the grid on show, or -1.
    static int rowOf(MiniCalendarDaysModel *days, const QDate &day)
    {
        for (int row = 0; row < days->rowCount(); ++row) {
            if (days->data(days->index(row), MiniCalendarDaysModel::DayIdRole).toDateTime().date() == day)
                return row;
        }
        return -1;
    }

    AppClock::Override clock{QDateTime(QDate(2026, 12, 14), QTime(10, 0))};
};

TEST_F(MiniCalendarWindowTest, showsMarksAndTodayOpensTheBubbleAndHandsAClickedDayToTheSchedule)
{
    QQuickWindow *window = open();
    ASSERT_TRUE(window);
    QQuickItem *view = waitForItem("miniCalendarView");
    ASSERT_TRUE(view);
    auto *model = view->property("viewModel").value<MiniCalendarViewModel *>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !model->holidayMarks().isEmpty(); }));
    EXPECT_EQ(item("miniCalendarTitle")->property("text").toString(), "December 2026");

    MiniCalendarDaysModel *days = model->days();
    const int christmas = rowOf(days, {2026, 12, 25});
    const int today = rowOf(days, {2026, 12, 14});
    ASSERT_GE(christmas, 0);
    EXPECT_EQ(days->data(days->index(christmas), MiniCalendarDaysModel::MarkColorsRole).toList().size(), 2);
    EXPECT_TRUE(days->data(days->index(today), MiniCalendarDaysModel::IsTodayRole).toBool());
    tollis::test::saveArtifact(window, "mini-calendar");

    // The pointer over Christmas opens one bubble with both titles.
    QQuickItem *square = item(QStringLiteral("miniCalendarDaySquare-%1").arg(christmas));
    ASSERT_TRUE(square);
    QTest::mouseMove(window, square->mapToScene(QPointF(10, 10)).toPoint());
    QTest::mouseMove(window, square->mapToScene(QPointF(13, 13)).toPoint());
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
    ASSERT_TRUE(tollis::test::waitUntil([&] {
        tooltip = tooltipLoader->property("item").value<QObject *>();
        return tooltip && tooltip->property("visible").toBool();
    }));
    EXPECT_EQ(tooltip->property("contentItem").value<QObject *>()->property("text").toString(),
              days->data(days->index(christmas), MiniCalendarDaysModel::TooltipRole).toString());
    QTest::mouseMove(window, QPoint(window->width() - 10, window->height() - 10));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return model->hoveredIndex() == -1; }));
    EXPECT_FALSE(tooltipLoader->property("item").value<QObject *>()) << "made only while its day is hovered";

    // A day of the next month opens the schedule on that day.
    const int january2 = rowOf(days, {2027, 1, 2});
    ASSERT_GE(january2, 0);
    tollis::test::clickCentre(window, item(QStringLiteral("miniCalendarDaySquare-%1").arg(january2)));
    QQuickItem *schedule = waitForItem("dailyEventsView");
    ASSERT_TRUE(schedule);
    QObject *handOff = schedule->property("handOff").value<QObject *>();
    ASSERT_TRUE(handOff);
    // The schedule takes the day over and clears it.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return !handOff->property("hasPendingDateSelection").toBool(); }));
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

} // namespace
