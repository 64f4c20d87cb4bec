/*
 * Drives the month grid's view model with a holiday loader that the test holds open: each load
 * call is recorded, then blocks on a condition variable until the test releases its range start,
 * and returns the marks answered for that start. Because loads run off the test thread, assertions
 * poll with waitUntil and waitUntilWorkersIdle instead of expecting results at once. The fixture
 * fixes the clock at noon on 31 January 2026 UTC and gives the model a UTC calendar, so every
 * range and mark key is a UTC midnight built by at(). The tests cover month steps, reloads on
 * notifications, dropping an overtaken load, the hover bubble, clicks, in-place row updates, and
 * the marker helpers' shapes and contrast.
 */
#include "Color.h"
#include "HolidayMarkerItem.h"
#include "HolidayWedgeShape.h"
#include "MiniCalendarViewModel.h"

#include <AppClock.h>
#include <Notifications/NotificationCenter.h>
#include <TestEnvironment.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <QtPrinting.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

using namespace tollis::app;
using tollis::platform::NotificationCenter;

namespace {

// A holiday loader the test completes: each call waits until the test
// releases the range it was asked for, then answers that range's marks.
struct HeldLoader
{
    // Shared by the test and every copy of the loader; the mutex guards all the fields below it.
    struct State
    {
        std::mutex mutex;
        std::condition_variable released;
        // Every (from, to) pair a load asked for, in the order the calls arrived.
        QList<QPair<QDateTime, QDateTime>> calls;
        // Range starts released one at a time; openAll instead releases every call, both past and
        // future.
        QSet<QDateTime> open;
        bool openAll = false;
        // Marks returned for each range start; a start with no answer gives empty marks through
        // value().
        QHash<QDateTime, MiniCalendarHolidayMarks> answers;
    };
    // Held by shared_ptr so that the loader lambda, once copied into the model, keeps the state
    // alive by itself.
    std::shared_ptr<State> state = std::make_shared<State>();

    MiniCalendarViewModel::Loader loader() const
    {
        // The capture copies the shared_ptr and not this, so a call still running can outlive the
        // HeldLoader object.
        return [state = state](const QDateTime &from, const QDateTime &to, const CalendarContext &) {
            std::unique_lock lock(state->mutex);
            state->calls.append({from, to});
            // The predicate is rechecked on each wake, so a release made before the wait begins,
            // or a spurious wakeup, is handled.
            state->released.wait(lock, [&] { return state->openAll || state->open.contains(from); });
            // Read after the wait, so any answer set before the release is the one returned.
            return state->answers.value(from);
        };
    }
    void answer(const QDateTime &from, const MiniCalendarHolidayMarks &marks)
    {
        std::lock_guard lock(state->mutex);
        state->answers[from] = marks;
    }
    // notify_all because several calls may be waiting on different starts; only a call whose start
    // is now open gets past its predicate.
    void release(const QDateTime &from)
    {
        std::lock_guard lock(state->mutex);
        state->open.insert(from);
        state->released.notify_all();
    }
    void releaseAll()
    {
        std::lock_guard lock(state->mutex);
        state->openAll = true;
        state->released.notify_all();
    }
    [[nodiscard]] qsizetype callCount() const
    {
        std::lock_guard lock(state->mutex);
        return state->calls.size();
    }
    [[nodiscard]] QPair<QDateTime, QDateTime> call(qsizetype i) const
    {
        std::lock_guard lock(state->mutex);
        return state->calls.value(i);
    }
    [[nodiscard]] bool wasAskedFor(const QDateTime &from, const QDateTime &to) const
    {
        std::lock_guard lock(state->mutex);
        return state->calls.contains(qMakePair(from, to));
    }
};

const QTimeZone utc = QTimeZone::utc();

// UTC midnight of the date, matching the keys the model builds under its UTC calendar.
QDateTime at(int y, int m, int d)
{
    return QDate(y, m, d).startOfDay(utc);
}

// Every title lands on the same day, each with the same red colour.
MiniCalendarHolidayMarks marksOn(const QDateTime &day, std::initializer_list<const char *> titles)
{
    MiniCalendarHolidayMarks marks;
    for (const char *title : titles)
        marks[day].append({QColor("#FF0000"), QString::fromUtf8(title)});
    return marks;
}

class MiniCalendarViewModelTest : public testing::Test
{
protected:
    MiniCalendarViewModelTest()
    {
        model.setCalendar(CalendarContext{utc, QLocale("en_US"), 1});
        model.setLoader(holidays.loader());
    }
    // The destructor body runs before the members are destroyed, so any load still blocked on an
    // unreleased range returns before the model goes away.
    ~MiniCalendarViewModelTest() override { holidays.releaseAll(); }

    // Starting on 31 January lets a one-month step show the day being cut to February's 28th.
    AppClock::Override clock{QDateTime(QDate(2026, 1, 31), QTime(12, 0), QTimeZone::utc())};
    HeldLoader holidays;
    MiniCalendarViewModel model;
    // Declared after model so that it is built from a live days model and destroyed first; in
    // Fatal mode any inconsistent model signal ends the test.
    QAbstractItemModelTester tester{model.days(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

TEST_F(MiniCalendarViewModelTest, monthStepsKeepTheDayWhereTheMonthHasItAndLoadTheGridOnShow)
{
    // Every load returns at once; this test only counts calls and checks their ranges.
    holidays.releaseAll();
    EXPECT_EQ(model.monthTitle(), "January 2026");
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(holidays.callCount(), 0) << "nothing loads before the view shows";
    model.start();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holidays.callCount() == 1; }));
    // 1 January 2026 is a Thursday: the grid runs from Sunday 28 December to
    // Saturday 7 February, so the load ends at the start of the 8th.
    EXPECT_TRUE(holidays.wasAskedFor(at(2025, 12, 28), at(2026, 2, 8)));

    model.changeMonth(1);
    EXPECT_EQ(model.monthTitle(), "February 2026");
    // February has no 31st, so the day becomes the 28th.
    EXPECT_EQ(model.displayedMonth().date(), QDate(2026, 2, 28));
    model.changeMonth(1);
    EXPECT_EQ(model.monthTitle(), "March 2026");
    EXPECT_EQ(model.displayedMonth().date(), QDate(2026, 3, 28)) << "the shortened day is kept";
    // Three loads in all: one at start and one for each of the two steps.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holidays.callCount() == 3; }));
    // 1 February 2026 is a Sunday: 1 February to 14 March.
    EXPECT_TRUE(holidays.wasAskedFor(at(2026, 2, 1), at(2026, 3, 15)));

    for (int i = 0; i < 12; ++i)
        model.changeMonth(1);
    EXPECT_EQ(model.monthTitle(), "March 2027");
    for (int i = 0; i < 15; ++i)
        model.changeMonth(-1);
    EXPECT_EQ(model.monthTitle(), "December 2025");
    // March 2026 plus 12 steps is March 2027, and minus 15 is December 2025; those 27 steps plus
    // the 3 earlier loads make 30.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holidays.callCount() == 30; })) << "one load per step";
}

TEST_F(MiniCalendarViewModelTest, eachNotificationStartsOneLoadAndKeepsTheMonth)
{
    holidays.releaseAll();
    model.start();
    model.changeMonth(2);
    // Two loads, one at start and one for the single step to March, with none still running.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holidays.callCount() == 2 && !model.isLoading(); }));
    for (const QLatin1String name : {NotificationCenter::userAccountDidChange, NotificationCenter::hiddenCalendarsDidChange,
                                     NotificationCenter::calendarAccountsDidChange})
        NotificationCenter::instance()->post(name, QStringLiteral("any object"));
    // Each of the three notifications adds exactly one load: 2 + 3 = 5.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holidays.callCount() == 5; }));
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    // Checked again once the workers are idle, so that no extra load arrives late.
    EXPECT_EQ(holidays.callCount(), 5);
    EXPECT_EQ(model.monthTitle(), "March 2026");
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(holidays.call(i).first, at(2026, 3, 1)) << "for the month on show";
}

TEST_F(MiniCalendarViewModelTest, aLoadOvertakenByANewerOneIsDropped)
{
    // No releaseAll here: January's load stays blocked until it is released below.
    model.start();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holidays.callCount() == 1; }));
    const QDateTime januaryFrom = holidays.call(0).first;
    // 2 February is a trailing day of January's grid, so both loads can mark the same key.
    holidays.answer(januaryFrom, marksOn(at(2026, 2, 2), {"January's load"}));
    model.changeMonth(1);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return holidays.callCount() == 2; }));
    const QDateTime februaryFrom = holidays.call(1).first;
    holidays.answer(februaryFrom, marksOn(at(2026, 2, 2), {"Candlemas"}));

    QSignalSpy applied(&model, &MiniCalendarViewModel::holidayMarksApplied);
    // February's newer load finishes first and is applied.
    holidays.release(februaryFrom);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return applied.count() == 1; }));
    // January's stale load returns only now and must not overwrite February's marks.
    holidays.release(januaryFrom);
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(applied.count(), 1);
    ASSERT_EQ(model.holidayMarks().value(at(2026, 2, 2)).size(), 1);
    EXPECT_EQ(model.holidayMarks().value(at(2026, 2, 2)).first().mchTitle, "Candlemas");
}

TEST_F(MiniCalendarViewModelTest, theBubbleFollowsThePointerAndNeverComesBackUnasked)
{
    holidays.releaseAll();
    const QDateTime feb2 = at(2026, 2, 2);
    model.changeMonth(1); // February: 2 February is cell 1
    // Keyed by 1 February, the start that February's load asks for.
    holidays.answer(at(2026, 2, 1), marksOn(feb2, {"Candlemas", "Groundhog Day"}));
    QSignalSpy applied(&model, &MiniCalendarViewModel::holidayMarksApplied);
    model.start();
    ASSERT_TRUE(tollis::test::waitUntil([&] { return applied.count() == 1; }));

    model.hoverEntered(0); // no marks: nothing opens
    EXPECT_EQ(model.hoveredIndex(), -1);
    model.hoverEntered(1);
    EXPECT_EQ(model.hoveredIndex(), 1);
    EXPECT_EQ(model.hoveredTitles(), (QStringList{"Candlemas", "Groundhog Day"}));
    model.hoverLeft(0); // a late leave of another cell
    EXPECT_EQ(model.hoveredIndex(), 1);

    // A reload empties the day under the pointer: the bubble hides at once.
    holidays.answer(at(2026, 2, 1), {});
    NotificationCenter::instance()->post(NotificationCenter::hiddenCalendarsDidChange);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return applied.count() == 2; }));
    EXPECT_EQ(model.hoveredIndex(), -1);
    // The pointer leaves while the day has no marks; when they come back,
    // the bubble stays closed.
    model.hoverLeft(1);
    holidays.answer(at(2026, 2, 1), marksOn(feb2, {"Candlemas"}));
    NotificationCenter::instance()->post(NotificationCenter::hiddenCalendarsDidChange);
    ASSERT_TRUE(tollis::test::waitUntil([&] { return applied.count() == 3; }));
    EXPECT_EQ(model.hoveredIndex(), -1);
    // Neither the hover index nor the hovered day survives that leave.
    EXPECT_FALSE(model.hoveredHolidayDay().isValid());
}

TEST_F(MiniCalendarViewModelTest, aClickHandsTheDaysStartToTheOwnerAlsoForOtherMonths)
{
    QSignalSpy selected(&model, &MiniCalendarViewModel::selectDate);
    model.selectDay(41); // Saturday 7 February, a trailing day
    model.selectDay(42); // past the grid: nothing
    ASSERT_EQ(selected.count(), 1);
    // The signal carries the day's UTC midnight, and selecting a day does not change the month on
    // show.
    EXPECT_EQ(selected.first().first().toDateTime(), at(2026, 2, 7));
    EXPECT_EQ(model.monthTitle(), "January 2026");
}

TEST_F(MiniCalendarViewModelTest, newMarksChangeOnlyTheirDaysAndANewMonthNoRows)
{
    auto *days = model.days();
    QSignalSpy changed(days, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(days, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(days, &QAbstractItemModel::rowsInserted);
    // Marks for 6 January alone should touch exactly one row.
    days->setMarks(marksOn(at(2026, 1, 6), {"Reyes"}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 9); // 28 Dec + 9
    EXPECT_TRUE(days->data(days->index(9), MiniCalendarDaysModel::IsEmphasisedRole).toBool());
    EXPECT_EQ(days->data(days->index(9), MiniCalendarDaysModel::TooltipRole).toString(), "Reyes");
    model.changeMonth(1);
    // The month change rewrites rows in place, with no reset or insertion, so there are still 42
    // cells, now starting on 1 February.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(days->rowCount(), 42);
    EXPECT_EQ(days->data(days->index(0), MiniCalendarDaysModel::DayIdRole).toDateTime(), at(2026, 2, 1));
}

TEST(HolidayMarkerTest, markerRuleAndWedgesClockwiseFromTwelveOnScreen)
{
    using Marker = HolidayMarkerItem::Marker;
    // Today takes its own marker whatever the count; otherwise there is no marker for 0 marks, a
    // disc for 1 and wedges for 2 or more.
    struct Row { bool today; int marks; Marker marker; } const rows[] = {
        {true, 0, Marker::today}, {true, 3, Marker::today}, {false, 0, Marker::none},
        {false, 1, Marker::disc}, {false, 2, Marker::wedges}, {false, 6, Marker::wedges},
    };
    for (const Row &row : rows)
        EXPECT_EQ(HolidayMarkerItem::marker(row.today, row.marks), row.marker) << row.today << row.marks;

    // The angle is 360 × index / count: index 1 of 3 gives 120, and 4 of 4 closes the circle at
    // 360.
    EXPECT_DOUBLE_EQ(HolidayWedgeShape::wedgeAngle(0, 3), 0.0);
    EXPECT_DOUBLE_EQ(HolidayWedgeShape::wedgeAngle(1, 3), 120.0);
    EXPECT_DOUBLE_EQ(HolidayWedgeShape::wedgeAngle(4, 4), 360.0);

    // A 20 × 20 square, y pointing down: the centre is (10, 10).
    const QRectF square(0, 0, 20, 20);
    // HolidayWedgeShape takes start and end angles in degrees, clockwise from twelve o'clock, so
    // (0, 180) spans twelve to six.
    const QPainterPath firstOfTwo = HolidayWedgeShape(0, 180).path(square);
    EXPECT_TRUE(firstOfTwo.contains(QPointF(15, 10))) << "the first of two fills the right half";
    EXPECT_FALSE(firstOfTwo.contains(QPointF(5, 10)));
    // (90, 180) spans three to six o'clock, which is the lower right of the circle.
    const QPainterPath secondOfFour = HolidayWedgeShape(90, 180).path(square);
    EXPECT_TRUE(secondOfFour.contains(QPointF(14, 14))) << "the second of four is bottom right";
    EXPECT_FALSE(secondOfFour.contains(QPointF(14, 6)));
    const QPainterPath firstOfThree = HolidayWedgeShape(0, 120).path(square);
    // (12, 4) sits above the centre and slightly right, about 18 degrees from twelve; (8, 4) is
    // its mirror image on the left.
    EXPECT_TRUE(firstOfThree.contains(QPointF(12, 4))) << "from 12 to 4 o'clock";
    EXPECT_FALSE(firstOfThree.contains(QPointF(8, 4)));
    EXPECT_FALSE(firstOfThree.contains(QPointF(19.5, 19.5))) << "inside the circle only";
}

TEST(HolidayMarkerTest, markedNumbersReachAAContrastOnEveryMarkInLightAndDark)
{
    const QColor white(Qt::white);
    const QColor lightWindow("#EFEFEF");
    const QColor darkWindow("#1E1E1E");
    // Calendar colours from the palest to the deepest, alone and as wedges.
    const QList<QVariantList> markSets = {
        {QColor("#FFFF00")}, {QColor("#FFFFFF")}, {QColor("#E5484D")}, {QColor("#3E63DD")}, {QColor("#000000")},
        {QColor("#E5484D"), QColor("#3E63DD")}, {QColor("#FFFF00"), QColor("#000000"), QColor("#30A46C")},
    };
    // Three backdrops × seven mark sets × today or not gives 42 cases, each checked against every
    // colour the digits can stand on.
    for (const QColor &backdrop : {white, lightWindow, darkWindow}) {
        for (const QVariantList &marks : markSets) {
            for (const bool today : {false, true}) {
                const QList<QColor> backgrounds =
                    HolidayMarkerItem::digitBackgrounds(today, marks, backdrop, HolidayMarkerItem::defaultTodayColor);
                const QColor digits = HolidayMarkerItem::readableDigitColor(backgrounds);
                for (const QColor &background : backgrounds)
                    EXPECT_GE(Color::contrastRatio(digits, background), Color::readableContrast)
                        << qPrintable(backdrop.name()) << " " << marks.size() << " marks, today " << today;
            }
        }
    }
    // White stays where it reads: today's disc, and holidays in the dark.
    EXPECT_EQ(HolidayMarkerItem::readableDigitColor(HolidayMarkerItem::digitBackgrounds(true, {}, white, HolidayMarkerItem::defaultTodayColor)), white);
    EXPECT_EQ(HolidayMarkerItem::readableDigitColor(HolidayMarkerItem::digitBackgrounds(false, markSets[2], darkWindow, HolidayMarkerItem::defaultTodayColor)), white);
    // On a white backdrop, the same single red mark flips the digits to black.
    EXPECT_EQ(HolidayMarkerItem::readableDigitColor(HolidayMarkerItem::digitBackgrounds(false, markSets[2], white, HolidayMarkerItem::defaultTodayColor)), QColor(Qt::black));
}
