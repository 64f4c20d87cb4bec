/*
 * Checks the holiday-mark loader against calendars the fixtures write to disk: two subscribed
 * holiday calendars and one personal calendar, loaded over a window from 30 November 2026 to 11
 * January 2027. Marks come back keyed by the start of a day in the caller's zone, so every lookup
 * here rebuilds the key with the same zone the load used. The second test closes one gate at a
 * time (account, its enabled flag, hidden calendars, the calendar folder) and expects an empty
 * result while any gate is closed. The last test pins which calendar titles count as holiday
 * calendars and how event titles are shortened.
 */
#include "MiniCalendarHolidayUtil.h"

#include "CalendarFixtures.h"

#include <HiddenCalendarsStore.h>
#include <MeetSystemDesignEnum.h>

#include <QDir>

#include <QtPrinting.h>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::test::makeCalendar;
using tollis::test::writeEvent;

namespace {

// With no daylight saving, each day key built in this zone is local midnight, which is 05:00 UTC.
const QTimeZone bogota("America/Bogota"); // UTC−5 all year

// Two subscribed holiday calendars, one personal calendar.
void writeCalendars()
{
    const QString spain = makeCalendar("subscriptions/es-holidays", "Festivos de España", "#FF0000");
    const QString us = makeCalendar("subscriptions/us-holidays", "US HOLIDAYS"); // no colour file
    const QString work = makeCalendar("personal/work", "Work", "#00FF00");
    writeEvent(spain, "navidad", "UID:navidad\nSUMMARY:Navidad\nDTSTART;VALUE=DATE:20261225\nDTEND;VALUE=DATE:20261226");
    writeEvent(us, "christmas", "UID:christmas\nSUMMARY:Christmas Day\nDTSTART;VALUE=DATE:20261225\nDTEND;VALUE=DATE:20261226");
    // DTEND is exclusive in iCalendar, so this event covers 29 December to 1 January, yet the test
    // expects a mark on the 29th only.
    writeEvent(spain, "long", "UID:long\nSUMMARY:Vacaciones de invierno\nDTSTART;VALUE=DATE:20261229\nDTEND;VALUE=DATE:20270102");
    // Starts in 2025 with a yearly rule, so only its 1 January 2027 occurrence falls inside the
    // loaded window.
    writeEvent(us, "newyear", "UID:newyear\nSUMMARY:New Year's Day\nDTSTART;VALUE=DATE:20250101\nDTEND;VALUE=DATE:20250102\nRRULE:FREQ=YEARLY");
    // 03:00 UTC on the 2nd is still the 1st in Bogotá.
    writeEvent(spain, "trabajo", "UID:trabajo\nSUMMARY:Feriado: Día del Trabajo nacional hoy\nDTSTART:20261202T030000Z\nDTEND:20261202T040000Z");
    // No SUMMARY and no DTEND: the mark's title must come back empty.
    writeEvent(spain, "untitled", "UID:untitled\nDTSTART;VALUE=DATE:20261208");
    // A timed event on a personal calendar, which must yield no mark on 7 December.
    writeEvent(work, "standup", "UID:standup\nSUMMARY:Stand-up\nDTSTART:20261207T140000Z\nDTEND:20261207T143000Z");
}

// Loads from local midnight of 30 November to local midnight of 11 January in the given zone, with
// a Spanish locale; the Bogotá default lets most checks share one call.
MiniCalendarHolidayMarks loadDecember(const QTimeZone &zone = bogota)
{
    const CalendarContext calendar = CalendarContext::make(zone, QLocale("es_ES"));
    return MiniCalendarHolidayUtil::loadHolidayMarks(calendar.startOfDay({2026, 11, 30}), calendar.startOfDay({2027, 1, 11}), calendar);
}

// value() gives an empty list for a day with no key, so an unmarked day yields an empty list
// rather than failing.
QStringList titlesOn(const MiniCalendarHolidayMarks &marks, const QDate &day, const QTimeZone &zone = bogota)
{
    QStringList titles;
    for (const MiniCalendarHolidayMarkEntity &mark : marks.value(day.startOfDay(zone)))
        titles << mark.mchTitle;
    return titles;
}

} // namespace

TEST(MiniCalendarHolidayUtilTest, marksEachHolidayOnTheDayItStartsInTheCallersZone)
{
    writeCalendars();
    tollis::test::registerCalendarAccount();
    const MiniCalendarHolidayMarks marks = loadDecember();

    // Two calendars on one day, in the store's calendar order, unmerged.
    ASSERT_EQ(titlesOn(marks, {2026, 12, 25}), (QStringList{"Navidad", "Christmas Day"}));
    // Index 0 is the Spanish calendar and index 1 the US one, in the order asserted just above.
    const auto christmas = marks.value(QDate(2026, 12, 25).startOfDay(bogota));
    EXPECT_EQ(christmas[0].mchColor, QColor("#FF0000"));
    EXPECT_EQ(christmas[1].mchColor, QColor(tollis::meetings::MeetSystemDesignEnum::defaultColorHex()))
        << "a calendar without a colour takes the meetings' default";
    // A holiday of several days: one mark, on its first day.
    EXPECT_EQ(titlesOn(marks, {2026, 12, 29}), QStringList{"Vacaciones de invierno"});
    EXPECT_TRUE(titlesOn(marks, {2026, 12, 30}).isEmpty());
    // A yearly holiday: its occurrence in the period.
    EXPECT_EQ(titlesOn(marks, {2027, 1, 1}), QStringList{"New Year's Day"});
    // A timed holiday keys on its start's day in the caller's zone.
    EXPECT_EQ(titlesOn(marks, {2026, 12, 1}), QStringList{"FER: Día del Trabajo"});
    // Loaded and looked up in UTC, the same event keys on 2 December instead, the day its start
    // falls on in that zone.
    EXPECT_EQ(titlesOn(loadDecember(QTimeZone::utc()), {2026, 12, 2}, QTimeZone::utc()), QStringList{"FER: Día del Trabajo"});
    // An untitled holiday has an empty title; personal calendars give none.
    EXPECT_EQ(titlesOn(marks, {2026, 12, 8}), QStringList{""});
    EXPECT_TRUE(titlesOn(marks, {2026, 12, 7}).isEmpty());
    // Five keyed days: 1, 8, 25 and 29 December and 1 January; the second Christmas title shares a
    // key rather than adding one.
    EXPECT_EQ(marks.size(), 5);
}

TEST(MiniCalendarHolidayUtilTest, eachGateEmptiesTheMarks)
{
    writeCalendars();
    // The calendars are on disk, but no account is registered yet.
    EXPECT_TRUE(loadDecember().isEmpty()) << "no account";

    const QString account = tollis::test::registerCalendarAccount(/*enabled=*/false);
    EXPECT_TRUE(loadDecember().isEmpty()) << "only a disabled account";

    // Turns the stored account on through the registry; marks must come back once it is enabled.
    auto registry = tollis::test::calendarRegistry();
    auto enabled = registry.getOne(account).dataAs<tollis::calendarproviders::CalendarProviderEntity>();
    ASSERT_TRUE(enabled);
    enabled->capIsEnabled = true;
    ASSERT_TRUE(registry.update(*enabled).result);
    ASSERT_FALSE(loadDecember().isEmpty());

    // Hidden, then shown again.
    tollis::meetings::HiddenCalendarsStore::save({"subscriptions/es-holidays", "subscriptions/us-holidays"});
    EXPECT_TRUE(loadDecember().isEmpty());
    tollis::meetings::HiddenCalendarsStore::save({"subscriptions/us-holidays"});
    EXPECT_EQ(titlesOn(loadDecember(), {2026, 12, 25}), QStringList{"Navidad"});
    tollis::meetings::HiddenCalendarsStore::save({});
    EXPECT_EQ(titlesOn(loadDecember(), {2026, 12, 25}).size(), 2);

    // No calendar folder: no access, and the loader never creates it.
    ASSERT_TRUE(QDir(tollis::test::calendarHome()).removeRecursively());
    EXPECT_TRUE(loadDecember().isEmpty());
    EXPECT_FALSE(QDir(tollis::test::calendarHome()).exists());
}

TEST(MiniCalendarHolidayUtilTest, holidayCalendarsAndShortTitles)
{
    // Holiday detection goes by the calendar's title alone; the French and German names here are
    // expected not to count.
    struct Calendar { const char *title; bool holiday; } const calendars[] = {
        {"US Holidays", true}, {"HOLIDAYS IN THE UK", true}, {"Festivos de España", true},
        {"Feriados de Chile", true}, {"Jours fériés", false}, {"Feiertage", false}, {"Work", false},
    };
    for (const Calendar &c : calendars)
        EXPECT_EQ(MiniCalendarHolidayUtil::isHolidayCalendar(QString::fromUtf8(c.title)), c.holiday) << c.title;

    // The cases show that the word before each colon is uppercased and cut to three letters, with
    // a combining accent staying on its letter; runs of spaces collapse and both ends are trimmed
    // while a tab is kept; an empty or blank title gives an empty string.
    struct Title { const char *title; const char *shortTitle; } const titles[] = {
        {"Navidad", "Navidad"},
        {"Feriado: Día del Trabajo", "FER: Día del Trabajo"},
        {"Día de la Independencia Nacional", "Día de la Independencia"},
        {"Año: Nuevo", "AÑO: Nuevo"},
        {"", ""},
        {"   ", ""},
        {":", ":"},
        {"  a   b  ", "a b"},
        {"x\ty z", "x\ty z"},
        {"Día: de Reyes: Magos", "DÍA: de REY: Magos"},
        {"e\u0301te\u0301: x", "E\u0301TE\u0301: x"},
    };
    for (const Title &t : titles)
        EXPECT_EQ(MiniCalendarHolidayUtil::shortTitle(QString::fromUtf8(t.title)), QString::fromUtf8(t.shortTitle)) << t.title;
}
