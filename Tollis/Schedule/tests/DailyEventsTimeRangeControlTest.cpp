/*
 * Tests the control that sets the first and last visible hour of the day schedule, together with
 * the VisibleHoursUtil helpers it relies on. Both hours live in the standard Defaults under two
 * keys. Each raise or lower click writes one step there, and any other DailyEventsVisibleHours
 * reader follows the change without being rebuilt. The start may range from 0 up to one below the
 * end, and the end from one above the start up to 23. The arrows turn off at those edges, and a
 * click on a disabled arrow stores nothing. Just showing the control never writes to the settings
 * file.
 */
#include "DailyEventsTimeRangeControl.h"
#include "VisibleHoursUtil.h"

#include "../../Events/tests/EventsTestSupport.h"
#include "QtPrinting.h"

#include "Defaults/Defaults.h"

#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::platform::Defaults;

namespace {

// The arrows as the user sees them: start up, start down, end up, end down.
struct Arrows
{
    // The fields are named by direction in time; arrowsOf maps canRaiseStart to startLater,
    // canLowerStart to startEarlier, and the same for the end.
    bool startLater;
    bool startEarlier;
    bool endLater;
    bool endEarlier;
    friend bool operator==(const Arrows &, const Arrows &) = default;
};

Arrows arrowsOf(const DailyEventsTimeRangeControl &control)
{
    return {control.canRaiseStart(), control.canLowerStart(), control.canRaiseEnd(), control.canLowerEnd()};
}

// Lets googletest print an Arrows value as four 0/1 digits in field order when a comparison fails.
void PrintTo(const Arrows &a, std::ostream *os)
{
    *os << "{" << a.startLater << a.startEarlier << a.endLater << a.endEarlier << "}";
}

std::pair<qint64, qint64> stored()
{
    // -99 is the fallback when a key is absent, so a pair of -99 values means neither hour has
    // been stored.
    const Defaults defaults = Defaults::standard();
    return {defaults.integer(QStringLiteral("dailyEventsStartHour"), -99),
            defaults.integer(QStringLiteral("dailyEventsEndHour"), -99)};
}

void store(qint64 start, qint64 end)
{
    // Writes straight to Defaults, skipping the control, to check that an existing control picks
    // up stored values without being rebuilt.
    Defaults::standard().setInteger(QStringLiteral("dailyEventsStartHour"), start);
    Defaults::standard().setInteger(QStringLiteral("dailyEventsEndHour"), end);
}

class DailyEventsTimeRangeControlTest : public testing::Test
{
protected:
    // The locale is fixed to en_US so the expected hour texts use the 12-hour "5:00 AM" form.
    tollis::test::LocaleAndTables locale{QStringLiteral("en_US")};
};

} // namespace

TEST_F(DailyEventsTimeRangeControlTest, defaultsShowFiveAndTwentyOneAndWriteNothing)
{
    DailyEventsTimeRangeControl control;
    EXPECT_EQ(control.startText(), QStringLiteral("5:00 AM"));
    EXPECT_EQ(control.endText(), QStringLiteral("9:00 PM"));
    // The start may go no higher than one below the end, and the end no lower than one above the
    // start. With the defaults 5 and 21 that gives 0..20 for the start and 6..23 for the end.
    EXPECT_EQ(VisibleHoursUtil::startRange(21), (VisibleHoursUtil::HourRange{0, 20}));
    EXPECT_EQ(VisibleHoursUtil::endRange(5), (VisibleHoursUtil::HourRange{6, 23}));
    EXPECT_EQ(arrowsOf(control), (Arrows{true, true, true, true}));
    EXPECT_EQ(stored(), std::make_pair(qint64(-99), qint64(-99))) << "shown, not stored";
}

TEST_F(DailyEventsTimeRangeControlTest, eachClickStoresOneStepAndTheOtherRangeFollows)
{
    DailyEventsTimeRangeControl control;
    // A second reader, as the schedule screen holds one: it follows live.
    DailyEventsVisibleHours schedule;
    QSignalSpy scheduleStart(&schedule, &DailyEventsVisibleHours::startHourChanged);

    // A single raise moves the start from the default 5 to 6 and stores it. The separate reader
    // sees 6 and emits exactly one change. The end's lowest allowed value becomes 7.
    control.raiseStart();
    EXPECT_EQ(stored().first, 6);
    EXPECT_EQ(schedule.startHour(), 6);
    EXPECT_EQ(scheduleStart.count(), 1);
    EXPECT_EQ(VisibleHoursUtil::endRange(control.startHour()).lowest, 7);
    control.lowerEnd();
    EXPECT_EQ(stored(), std::make_pair(qint64(6), qint64(20)));
    EXPECT_EQ(schedule.endHour(), 20);
    // After the end drops to 20, the start's highest allowed value becomes 19.
    EXPECT_EQ(VisibleHoursUtil::startRange(control.endHour()).highest, 19);

    // Start one below the end: neither can reach the other.
    for (int i = 0; i < 30; ++i)
        control.raiseStart();
    // Thirty clicks stop at 19, one below the end of 20. Every click beyond that is refused rather
    // than pushing the end up.
    EXPECT_EQ(stored(), std::make_pair(qint64(19), qint64(20)));
    EXPECT_EQ(arrowsOf(control), (Arrows{false, true, true, false}));
    control.lowerEnd();
    EXPECT_EQ(stored().second, 20);

    // Each edge case stores a pair directly and checks the arrows. At 0/10 the start is on its
    // floor. At 5/23 the end is on its ceiling. At 22/23 the start cannot rise and the end can
    // move neither way. At 0/1 only the end can rise.
    const struct
    {
        qint64 start;
        qint64 end;
        Arrows arrows;
        const char *startText;
        const char *endText;
    } edges[] = {
        {0, 10, {true, false, true, true}, "12:00 AM", "10:00 AM"},
        {5, 23, {true, true, false, true}, "5:00 AM", "11:00 PM"},
        {22, 23, {false, true, false, false}, "10:00 PM", "11:00 PM"},
        {0, 1, {false, false, true, false}, "12:00 AM", "1:00 AM"},
    };
    for (const auto &e : edges) {
        SCOPED_TRACE(testing::Message() << e.start << "/" << e.end);
        store(e.start, e.end);
        EXPECT_EQ(arrowsOf(control), e.arrows);
        EXPECT_EQ(control.startText(), QString::fromLatin1(e.startText));
        EXPECT_EQ(control.endText(), QString::fromLatin1(e.endText));
        // Arrows that point out of their range store nothing.
        control.lowerStart();
        control.raiseEnd();
        // Only disabled arrows are checked for storing nothing. An enabled one may have moved the
        // value, and the next iteration stores a fresh pair anyway.
        if (!e.arrows.startEarlier) {
            EXPECT_EQ(stored().first, e.start);
        }
        if (!e.arrows.endLater) {
            EXPECT_EQ(stored().second, e.end);
        }
    }
}

TEST_F(DailyEventsTimeRangeControlTest, hourTextsFollowTheLocale)
{
    const struct
    {
        const char *locale;
        const char *start;
        const char *end;
    } cases[] = {{"en_US", "5:00 AM", "9:00 PM"}, {"de_DE", "05:00", "21:00"}, {"es_ES", "5:00", "21:00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale shownIn(QString::fromLatin1(c.locale));
        // The same hour gives different texts per locale: a 12-hour clock with AM/PM for en_US, a
        // zero-padded 24-hour clock for de_DE, and an unpadded 24-hour clock for es_ES.
        EXPECT_EQ(VisibleHoursUtil::hourText(5, shownIn), QString::fromUtf8(c.start));
        EXPECT_EQ(VisibleHoursUtil::hourText(21, shownIn), QString::fromUtf8(c.end));
    }
    // 24 is past the last valid hour, and its expected text is the bare number rather than a
    // formatted time.
    EXPECT_EQ(VisibleHoursUtil::hourText(24, QLocale(QStringLiteral("en_US"))), QStringLiteral("24"));
}

TEST_F(DailyEventsTimeRangeControlTest, storedHoursOutsideTheRangesAreShownAsTheyAreUntilMoved)
{
    const struct
    {
        qint64 start;
        qint64 end;
        const char *startText;
        const char *endText;
        Arrows arrows;
        std::pair<qint64, qint64> afterStartEarlier;
        std::pair<qint64, qint64> afterEndLater;
    } cases[] = {
        // No range can be formed: each stepper gets its full range. A value
        // outside comes back to the range's nearer edge in one click.
        {23, 0, "11:00 PM", "12:00 AM", {false, true, true, false}, {22, 0}, {22, 23}},
        {10, 10, "10:00 AM", "10:00 AM", {false, true, true, false}, {9, 10}, {9, 11}},
        {-4, 30, "-4", "30", {true, false, false, true}, {-4, 30}, {-4, 30}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "/" << c.end);
        store(c.start, c.end);
        // The settings file is read byte for byte before and after the control is built, so any
        // write, even of the same values, would show up as a difference.
        const QString file = Defaults::standard().fileName();
        QFile settings(file);
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        const QByteArray before = settings.readAll();
        settings.close();

        DailyEventsTimeRangeControl control;
        EXPECT_EQ(control.startText(), QString::fromLatin1(c.startText));
        EXPECT_EQ(control.endText(), QString::fromLatin1(c.endText));
        EXPECT_EQ(arrowsOf(control), c.arrows);
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_EQ(settings.readAll(), before) << "showing writes nothing";
        settings.close();

        control.lowerStart();
        EXPECT_EQ(stored(), c.afterStartEarlier);
        control.raiseEnd();
        EXPECT_EQ(stored(), c.afterEndLater);
    }
}
