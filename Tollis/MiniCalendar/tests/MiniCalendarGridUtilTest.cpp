#include "MiniCalendarGridUtil.h"

#include <QTimeZone>

#include <QtPrinting.h>

#include <gtest/gtest.h>

using namespace tollis::app;

namespace {

CalendarContext calendarOf(const char *zone, const char *locale, int firstWeekday)
{
    return CalendarContext{QTimeZone(zone), QLocale(QString::fromLatin1(locale)), firstWeekday};
}

struct GridCase
{
    const char *name;
    QDate month;
    int firstWeekday; // 1 Sunday … 7 Saturday
    QDate firstCell;
    int leading;      // cells before the 1st
    int daysInMonth;
};

// Why each expectation holds: 1 Feb 2026 is a Sunday, 1 Feb 2027 a Monday,
// 1 Jan 2022 a Saturday, 1 Dec 2026 a Tuesday, 1 Jan 2027 a Friday.
const GridCase gridCases[] = {
    {"FebruaryStartingOnTheFirstWeekday", {2026, 2, 10}, 1, {2026, 2, 1}, 0, 28},
    {"MondayFirstFebruary", {2027, 2, 28}, 2, {2027, 2, 1}, 0, 28},
    {"SixLeadingDaysThirtyOneFiveTrailing", {2022, 1, 1}, 1, {2021, 12, 26}, 6, 31},
    {"DecemberEndsInNextJanuary", {2026, 12, 31}, 2, {2026, 11, 30}, 1, 31},
    {"JanuaryStartsInPreviousDecember", {2027, 1, 15}, 1, {2026, 12, 27}, 5, 31},
    {"FridayFirstWeek", {2027, 1, 15}, 6, {2027, 1, 1}, 0, 31},
    {"SaturdayFirstWeek", {2027, 1, 15}, 7, {2026, 12, 26}, 6, 31},
};

} // namespace

TEST(MiniCalendarGridUtilTest, sixWeeksFromTheFirstWeekdayOnOrBeforeTheFirst)
{
    for (const GridCase &c : gridCases) {
        SCOPED_TRACE(c.name);
        const CalendarContext calendar = calendarOf("UTC", "en_US", c.firstWeekday);
        const auto cells = MiniCalendarGridUtil::daysGrid(c.month.startOfDay(calendar.timeZone).addSecs(12 * 3600), calendar,
                                                          QDateTime(QDate(2000, 1, 1), QTime(12, 0), QTimeZone::utc()));
        ASSERT_EQ(cells.size(), 42);
        EXPECT_EQ(cells.first().mcdId, c.firstCell.startOfDay(calendar.timeZone));
        int inMonth = 0;
        for (int i = 0; i < 42; ++i) {
            SCOPED_TRACE(i);
            const QDate day = c.firstCell.addDays(i);
            EXPECT_EQ(cells[i].mcdId, day.startOfDay(calendar.timeZone));
            EXPECT_EQ(cells[i].mcdDayNumber, day.day());
            EXPECT_EQ(cells[i].mcdIsCurrentMonth, i >= c.leading && i < c.leading + c.daysInMonth);
            EXPECT_FALSE(cells[i].mcdIsToday);
            inMonth += cells[i].mcdIsCurrentMonth;
        }
        EXPECT_EQ(inMonth, c.daysInMonth);
    }
}

TEST(MiniCalendarGridUtilTest, anyInstantOfTheMonthGivesTheSameCellsAndTodayMayBeALeadingDay)
{
    const CalendarContext calendar = calendarOf("Europe/Berlin", "de_DE", 2);
    const QTimeZone zone = calendar.timeZone;
    // 1 March 2026 is a Sunday, so with Monday first the grid opens on
    // Monday 23 February; today, the 24th, is a leading day.
    const QDateTime today(QDate(2026, 2, 24), QTime(9, 0), zone);
    const auto atStart = MiniCalendarGridUtil::daysGrid(QDate(2026, 3, 1).startOfDay(zone), calendar, today);
    const auto atEnd = MiniCalendarGridUtil::daysGrid(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59), zone), calendar, today);
    ASSERT_EQ(atStart.size(), 42);
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(atStart[i].mcdId, atEnd[i].mcdId);
    EXPECT_EQ(atStart[0].mcdId.date(), QDate(2026, 2, 23));
    EXPECT_TRUE(atStart[1].mcdIsToday);
    EXPECT_FALSE(atStart[1].mcdIsCurrentMonth);
    // The clocks go forward on 29 March: every cell is still the start of
    // its own day, the numbers run on without a gap.
    for (int i = 1; i < 42; ++i)
        EXPECT_EQ(atStart[i - 1].mcdId.date().addDays(1), atStart[i].mcdId.date());
    EXPECT_EQ(atStart[35].mcdId.time(), QTime(0, 0)); // 30 March, after the change
}

TEST(MiniCalendarGridUtilTest, aDayThatSkipsMidnightStartsWhenItBegins)
{
    // Chile moved its clocks from 00:00 to 01:00 on 8 September 2024.
    const CalendarContext calendar = calendarOf("America/Santiago", "es_CL", 2);
    const auto cells = MiniCalendarGridUtil::daysGrid(QDateTime(QDate(2024, 9, 15), QTime(12, 0), calendar.timeZone), calendar,
                                                      QDateTime(QDate(2024, 9, 8), QTime(12, 0), calendar.timeZone));
    ASSERT_EQ(cells.size(), 42);
    // 1 September 2024 is a Sunday: six leading days from Monday 26 August.
    const auto eighth = cells[6 + 7];
    EXPECT_EQ(eighth.mcdDayNumber, 8);
    EXPECT_TRUE(eighth.mcdIsToday);
    EXPECT_EQ(eighth.mcdId.toTimeZone(calendar.timeZone).time(), QTime(1, 0));
    EXPECT_EQ(cells[6 + 8].mcdDayNumber, 9);
}

TEST(MiniCalendarGridUtilTest, weekdayInitialsFollowTheLocalesFirstWeekday)
{
    struct Row { const char *locale; QStringList symbols; } const rows[] = {
        {"en_US", {"S", "M", "T", "W", "T", "F", "S"}},
        {"de_DE", {"M", "D", "M", "D", "F", "S", "S"}},
        {"ar_EG", {"س", "ح", "ن", "ث", "ر", "خ", "ج"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.locale);
        const CalendarContext calendar = CalendarContext::make(QTimeZone::utc(), QLocale(QString::fromLatin1(row.locale)));
        EXPECT_EQ(MiniCalendarGridUtil::orderedWeekdaySymbols(calendar), row.symbols);
    }
    EXPECT_EQ(CalendarContext::make(QTimeZone::utc(), QLocale("en_US")).firstWeekday, 1);
    EXPECT_EQ(CalendarContext::make(QTimeZone::utc(), QLocale("de_DE")).firstWeekday, 2);
    EXPECT_EQ(CalendarContext::make(QTimeZone::utc(), QLocale("ar_EG")).firstWeekday, 7);

    // A first weekday outside 1…7 keeps Sunday first, for the grid too.
    for (int outside : {0, 8, -3}) {
        const CalendarContext odd = calendarOf("UTC", "en_US", outside);
        EXPECT_EQ(MiniCalendarGridUtil::orderedWeekdaySymbols(odd).first(), QStringLiteral("S"));
        EXPECT_EQ(MiniCalendarGridUtil::daysGrid(QDateTime(QDate(2026, 2, 1), QTime(), QTimeZone::utc()), odd, {}).first().mcdDayNumber, 1);
    }
}
