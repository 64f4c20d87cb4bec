#include "CalendarStore/CalendarStore.h"

#include "QtPrinting.h"
#include "TestEnvironment.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tollis::platform;

namespace {

// Parses ISO 8601 text and converts it to UTC, so expected values print with a trailing Z as the
// store's results do when compared as text.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

// The default store reads this folder too, so files written here are what a plain CalendarStore
// sees.
QString root()
{
    return tollis::test::calendarHome();
}

// One event file with the usual calendar wrapper; `body` holds VEVENT lines.
void writeEvent(const QString &calendar, const QString &name, const QByteArray &body, const QByteArray &extra = {})
{
    // `extra` goes before the VEVENT, where a VTIMEZONE belongs; lines end in CRLF as iCalendar
    // files do.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n" + extra;
    text += "BEGIN:VEVENT\r\n" + body + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    // `calendar` is two folder levels (source/calendar), the same form as the store's calendar
    // identifiers.
    ASSERT_TRUE(tollis::test::writeFile(root() + "/" + calendar + "/" + name, text));
}

// Start times as ISO text in the order the store returned them, so a whole expansion is checked in
// one expectation.
QStringList startsOf(const std::vector<CalendarEvent> &events)
{
    QStringList out;
    for (const CalendarEvent &e : events)
        out << e.startDate.toString(Qt::ISODate);
    return out;
}

// Options with a fixed local zone, so floating and all-day times do not depend on the machine
// running the test.
CalendarStore::Options zone(const char *id)
{
    CalendarStore::Options options;
    options.localTimeZone = QTimeZone(id);
    return options;
}

} // namespace

TEST(CalendarStore, ListsSourcesAndCalendarsInNameOrderWithTheirTitlesAndColours)
{
    // With an empty root there are no sources and no default calendar.
    CalendarStore store;
    EXPECT_TRUE(store.sources().empty());
    EXPECT_FALSE(store.defaultCalendarForNewEvents().has_value());

    QDir().mkpath(root() + "/work/b-team");
    QDir().mkpath(root() + "/work/a-home");
    QDir().mkpath(root() + "/personal/main");
    // A folder whose name starts with a dot must not be listed as a source, as the count of two
    // below shows.
    QDir().mkpath(root() + "/.hidden/x");
    ASSERT_TRUE(tollis::test::writeFile(root() + "/work/a-home/displayname", "Home calendar\n"));
    ASSERT_TRUE(tollis::test::writeFile(root() + "/work/a-home/color", "#a1b2c3\n"));
    ASSERT_TRUE(tollis::test::writeFile(root() + "/work/b-team/color", "red\n")); // not a colour: ignored

    const auto sources = store.sources();
    // Sources are the first folder level and calendars the second, both sorted by name.
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].identifier, "personal");
    EXPECT_EQ(sources[1].identifier, "work");

    const auto calendars = store.calendars();
    ASSERT_EQ(calendars.size(), 3u);
    EXPECT_EQ(calendars[0].identifier, "personal/main");
    EXPECT_EQ(calendars[1].identifier, "work/a-home");
    EXPECT_EQ(calendars[1].title, "Home calendar");
    // The colour from the file comes back upper-cased, and the displayname's trailing newline is
    // dropped.
    EXPECT_EQ(calendars[1].color, "#A1B2C3");
    // Without a displayname file, the title is the folder's name.
    EXPECT_EQ(calendars[2].title, "b-team");
    EXPECT_TRUE(calendars[2].color.isEmpty());
    EXPECT_TRUE(calendars[2].colorComponents().empty());
    EXPECT_EQ(store.calendars("work").size(), 2u);
    // Here the default calendar for new events is personal/main, the first calendar listed.
    EXPECT_EQ(store.defaultCalendarForNewEvents()->identifier, "personal/main");
    EXPECT_EQ(store.calendar("work/b-team")->sourceIdentifier, "work");
    EXPECT_FALSE(store.calendar("work/missing").has_value());
}

TEST(CalendarStore, WeeklyEventKeepsItsLocalTimeAcrossADaylightSavingChange)
{
    // 09:00 in Berlin is 08:00 UTC before 29 March 2026 and 07:00 UTC after it.
    writeEvent("acc/cal", "weekly.ics",
               "UID:weekly-1\r\nSUMMARY:Standup\r\nDTSTART;TZID=Europe/Berlin:20260316T090000\r\n"
               "DTEND;TZID=Europe/Berlin:20260316T093000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n");
    CalendarStore store;
    // The range ends on 7 April, so Monday 6 April is the last of the four occurrences.
    const auto events = store.events(at("2026-03-15T00:00:00Z"), at("2026-04-07T00:00:00Z"), std::nullopt);
    EXPECT_EQ(startsOf(events), QStringList({"2026-03-16T08:00:00Z", "2026-03-23T08:00:00Z", "2026-03-30T07:00:00Z",
                                              "2026-04-06T07:00:00Z"}));
    for (const CalendarEvent &e : events) {
        // Each occurrence keeps the 30 minutes from DTSTART to DTEND, even across the clock
        // change.
        EXPECT_EQ(e.startDate.secsTo(e.endDate), 1800);
        EXPECT_EQ(e.eventIdentifier, "acc/cal/weekly.ics");
        EXPECT_EQ(e.calendarItemIdentifier, "weekly-1");
        EXPECT_EQ(e.occurrenceDate, e.startDate);
        ASSERT_EQ(e.recurrenceRules.size(), 1u);
        EXPECT_EQ(e.recurrenceRules[0].frequency(), RecurrenceRule::Weekly);
    }
    // A rule that started long ago expands only around the range.
    const auto later = store.events(at("2030-01-07T00:00:00Z"), at("2030-01-08T00:00:00Z"), std::nullopt);
    // 7 January 2030 is a winter Monday, so 09:00 Berlin (UTC+1) is 08:00 UTC.
    EXPECT_EQ(startsOf(later), QStringList({"2030-01-07T08:00:00Z"}));
}

TEST(CalendarStore, ExcludedAndOverriddenOccurrences)
{
    // Daily at 10:00 UTC plus one added evening; the 3rd is excluded, the 4th
    // moved to 15:00, and the 10th moved back into the range from outside it.
    const QByteArray extra;
    // The second and third VEVENTs override the 4th and 10th occurrences; each shares the series'
    // UID and names the original slot in RECURRENCE-ID.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:x\r\n"
                      "BEGIN:VEVENT\r\nUID:d1\r\nSUMMARY:Daily\r\nDTSTART:20260601T100000Z\r\nDURATION:PT1H\r\n"
                      "RRULE:FREQ=DAILY;COUNT=10\r\nEXDATE:20260603T100000Z\r\nRDATE:20260602T190000Z\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:d1\r\nRECURRENCE-ID:20260604T100000Z\r\nSUMMARY:Moved\r\n"
                      "DTSTART:20260604T150000Z\r\nDTEND:20260604T160000Z\r\nEND:VEVENT\r\n"
                      "BEGIN:VEVENT\r\nUID:d1\r\nRECURRENCE-ID:20260610T100000Z\r\nSUMMARY:Pulled in\r\n"
                      "DTSTART:20260605T180000Z\r\nDTEND:20260605T183000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_TRUE(tollis::test::writeFile(root() + "/a/c/daily.ics", text));
    CalendarStore store;
    // 1–5 June gives the 1st, the 2nd, the RDATE evening of the 2nd, no 3rd, the 4th at 15:00, the
    // 5th, and the 10th's override on the 5th, all ordered by start.
    const auto events = store.events(at("2026-06-01T00:00:00Z"), at("2026-06-06T00:00:00Z"), std::nullopt);
    EXPECT_EQ(startsOf(events), QStringList({"2026-06-01T10:00:00Z", "2026-06-02T10:00:00Z", "2026-06-02T19:00:00Z",
                                              "2026-06-04T15:00:00Z", "2026-06-05T10:00:00Z", "2026-06-05T18:00:00Z"}));
    // The RDATE occurrence takes the series' one-hour DURATION.
    EXPECT_EQ(events[2].startDate.secsTo(events[2].endDate), 3600);
    EXPECT_EQ(events[3].title, "Moved");
    EXPECT_TRUE(events[3].isDetached);
    // For an override, occurrenceDate is the original 10:00 slot it replaces, while startDate is
    // the new time.
    EXPECT_EQ(events[3].occurrenceDate, at("2026-06-04T10:00:00Z"));
    EXPECT_EQ(events[5].title, "Pulled in");
    EXPECT_EQ(events[5].occurrenceDate, at("2026-06-10T10:00:00Z"));
    // The override pulled in from outside the series' range still reports the series' rule.
    EXPECT_TRUE(events[5].hasRecurrenceRules());
}

TEST(CalendarStore, AllDayAndMultiDayEvents)
{
    // An all-day DTEND is exclusive: Holiday covers 1 May alone, and Trip covers 3, 4 and 5 May.
    writeEvent("a/c", "holiday.ics", "UID:h\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20260501\r\nDTEND;VALUE=DATE:20260502\r\n");
    writeEvent("a/c", "trip.ics", "UID:t\r\nSUMMARY:Trip\r\nDTSTART;VALUE=DATE:20260503\r\nDTEND;VALUE=DATE:20260506\r\n");
    // The EXDATE is a UTC time on 7 May 2025, although the series is date-only.
    writeEvent("a/c", "birthday.ics", "UID:b\r\nSUMMARY:Birthday\r\nDTSTART;VALUE=DATE:19900507\r\nRRULE:FREQ=YEARLY\r\n"
                                      "EXDATE:20250507T120000Z\r\n");
    // Night runs from 22:00 UTC on 4 May to 02:00 UTC on 6 May.
    writeEvent("a/c", "night.ics", "UID:n\r\nSUMMARY:Night\r\nDTSTART:20260504T220000Z\r\nDTEND:20260506T020000Z\r\n");
    // All-day dates are days of the local zone.
    CalendarStore store(zone("America/New_York"));
    const auto may1 = store.events(at("2026-05-01T12:00:00Z"), at("2026-05-01T13:00:00Z"), std::nullopt);
    ASSERT_EQ(may1.size(), 1u);
    EXPECT_TRUE(may1[0].isAllDay);
    // In New York in May (EDT, UTC−4), local midnight of 1 May is 04:00 UTC, and the day ends at
    // 04:00 UTC on 2 May.
    EXPECT_EQ(may1[0].startDate, at("2026-05-01T04:00:00Z"));
    EXPECT_EQ(may1[0].endDate, at("2026-05-02T04:00:00Z"));

    // A day in the middle of both multi-day events sees both.
    const auto may5 = store.events(at("2026-05-05T10:00:00Z"), at("2026-05-05T11:00:00Z"), std::nullopt);
    // Trip (from 3 May 04:00 UTC) and Night (from 4 May 22:00 UTC) both cover 5 May; Trip comes
    // first because it starts earlier.
    ASSERT_EQ(may5.size(), 2u);
    EXPECT_EQ(may5[0].title, "Trip");
    // Three days of 86400 seconds each, since no clock change falls in early May.
    EXPECT_EQ(may5[0].startDate.secsTo(may5[0].endDate), 3 * 86400);
    EXPECT_EQ(may5[1].title, "Night");

    // A yearly all-day event from long ago, on its day in the local zone.
    const auto may7 = store.events(at("2026-05-07T12:00:00Z"), at("2026-05-07T12:00:00Z"), std::nullopt);
    // A range whose ends are equal still finds the all-day event that spans that instant.
    ASSERT_EQ(may7.size(), 1u);
    EXPECT_EQ(may7[0].title, "Birthday");
    EXPECT_EQ(may7[0].startDate, at("2026-05-07T04:00:00Z"));
    EXPECT_EQ(may7[0].occurrenceDate, may7[0].startDate);
    // Excluded in 2025 by a time on that day.
    EXPECT_TRUE(store.events(at("2025-05-07T12:00:00Z"), at("2025-05-07T12:00:00Z"), std::nullopt).empty());
}

TEST(CalendarStore, ZonedTimesStayPutAndFloatingTimesFollowTheLocalZone)
{
    // The TZID fixes Tokyo 09:00 at 00:00 UTC, whatever the store's local zone.
    writeEvent("a/c", "tokyo.ics", "UID:z\r\nSUMMARY:Tokyo\r\nDTSTART;TZID=Asia/Tokyo:20260710T090000\r\nDTEND;TZID=Asia/Tokyo:20260710T100000\r\n");
    // No Z and no TZID make this a floating time, read in the store's local zone.
    writeEvent("a/c", "floating.ics", "UID:f\r\nSUMMARY:Floating\r\nDTSTART:20260710T090000\r\nDTEND:20260710T100000\r\n");
    const QDateTime from = at("2026-07-09T00:00:00Z");
    const QDateTime to = at("2026-07-12T00:00:00Z");
    for (const char *local : {"Europe/Madrid", "America/Los_Angeles"}) {
        SCOPED_TRACE(local);
        CalendarStore store(zone(local));
        const auto events = store.events(from, to, std::nullopt);
        ASSERT_EQ(events.size(), 2u);
        for (const CalendarEvent &e : events) {
            if (e.title == QStringLiteral("Tokyo")) {
                EXPECT_EQ(e.startDate, at("2026-07-10T00:00:00Z"));
            } else {
                // Floating 09:00 is wall-clock time in the given zone: 07:00 UTC in Madrid (CEST)
                // and 16:00 UTC in Los Angeles (PDT).
                EXPECT_EQ(e.startDate, QDateTime(QDate(2026, 7, 10), QTime(9, 0), QTimeZone(local)).toUTC());
            }
        }
    }
}

TEST(CalendarStore, ZoneFromTheFilesOwnTimezoneDefinition)
{
    // A made-up zone name with its own definition: UTC+5 without daylight saving.
    const QByteArray vtimezone = "BEGIN:VTIMEZONE\r\nTZID:Custom Plus Five\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                 "TZOFFSETFROM:+0500\r\nTZOFFSETTO:+0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    // The TZID names a zone that exists only in this file's VTIMEZONE, passed in as `extra`.
    writeEvent("a/c", "custom.ics",
               "UID:c\r\nDTSTART;TZID=Custom Plus Five:20260710T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=2\r\n",
               vtimezone);
    CalendarStore store;
    // 09:00 at +05:00 is 04:00 UTC; COUNT=2 gives 10 and 11 July only, though the range covers the
    // month.
    EXPECT_EQ(startsOf(store.events(at("2026-07-01T00:00:00Z"), at("2026-07-30T00:00:00Z"), std::nullopt)),
              QStringList({"2026-07-10T04:00:00Z", "2026-07-11T04:00:00Z"}));
}

namespace {

// Sets the process's local zone (TZ) for a scope.
class LocalZone
{
public:
    // Remembers both TZ's value and whether it was set, so the destructor can remove the variable
    // when there was none.
    explicit LocalZone(const char *id)
        : m_old(qgetenv("TZ"))
        , m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", id);
        // The C library reads TZ only when tzset runs, so the zone takes effect now and not at
        // some later call.
        tzset();
    }
    // Restores TZ as it was (removed if it had not been set) and makes the C library read it
    // again.
    ~LocalZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    // Not copyable, so each saved value is restored only once.
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    QByteArray m_old;
    bool m_had;
};

// Copies the event files of tests/data/<folder> into the calendar `calendar`.
void copyFixtures(const QString &folder, const QString &calendar)
{
    // TOLLIS_TEST_DATA_DIR is a string literal joined here with the folder name. The fixtures are
    // copied, so writes by the tests leave the originals alone.
    const QDir source(QStringLiteral(TOLLIS_TEST_DATA_DIR "/") + folder);
    QDir().mkpath(root() + "/" + calendar);
    const QStringList names = source.entryList({"*.ics"}, QDir::Files);
    // An empty or missing fixture folder fails here, instead of letting the test pass with nothing
    // to check.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names)
        ASSERT_TRUE(QFile::copy(source.filePath(name), root() + "/" + calendar + "/" + name)) << name.toStdString();
}

} // namespace

// Local times where clocks change, and durations across such a change, read
// as RFC 5545 says (3.3.5, 3.3.6) from real files: a skipped time takes the
// offset from before the change, a repeated time is its first occurrence, on
// whichever side of UTC the zone lies and for a zone the file defines itself;
// a day of a duration runs to the same wall-clock time on the next day.
TEST(CalendarStore, TimesWhereClocksChangeReadAsTheStandardSaysFromAnyLocalZone)
{
    copyFixtures("rfc5545", "acc/rfc");
    // A fixture file name and the UTC start and end its single event must read as.
    struct Case
    {
        const char *file;
        const char *start;
        const char *end;
    };
    const Case cases[] = {
        {"new-york-gap", "2026-03-08T07:30:00Z", "2026-03-08T08:00:00Z"},      // 02:30 is 03:30 EDT
        {"new-york-overlap", "2026-11-01T05:30:00Z", "2026-11-01T08:00:00Z"},  // 01:30 EDT, the first
        {"berlin-gap", "2026-03-29T01:30:00Z", "2026-03-29T02:00:00Z"},        // 02:30 is 03:30 CEST
        {"berlin-overlap", "2026-10-25T00:30:00Z", "2026-10-25T03:00:00Z"},    // 02:30 CEST, the first
        {"sydney-gap", "2026-10-03T16:30:00Z", "2026-10-03T17:00:00Z"},        // 02:30 is 03:30 AEDT
        {"sydney-overlap", "2026-04-04T15:30:00Z", "2026-04-04T18:00:00Z"},    // 02:30 AEDT, the first
        {"office-gap", "2026-03-29T01:30:00Z", "2026-03-29T02:00:00Z"},        // the file's own zone
        {"office-overlap", "2026-10-25T00:30:00Z", "2026-10-25T03:00:00Z"},
        {"new-york-one-day", "2026-03-07T17:00:00Z", "2026-03-08T16:00:00Z"},  // P1D: 23 hours
        {"new-york-24-hours", "2026-03-07T17:00:00Z", "2026-03-08T17:00:00Z"}, // PT24H: exact
        {"berlin-one-week", "2026-10-20T07:00:00Z", "2026-10-27T08:00:00Z"},   // P1W: 7 days and an hour
        {"office-day-and-hour", "2026-10-24T10:00:00Z", "2026-10-25T12:00:00Z"}, // P1DT1H: 25 + 1 hours
        {"new-york-no-end", "2026-03-10T13:00:00Z", "2026-03-10T13:00:00Z"},   // neither end nor duration
    };
    // Kolkata lies east of UTC and Los Angeles west; the zoned fixtures must read the same in
    // both.
    for (const char *localZone : {"Asia/Kolkata", "America/Los_Angeles"}) {
        SCOPED_TRACE(localZone);
        // Set before the store is made, so the store takes its local zone from this TZ, as the
        // next assertion checks.
        const LocalZone zoneForThisScope(localZone);
        CalendarStore store;
        ASSERT_EQ(store.localTimeZone().id(), QByteArray(localZone));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.file);
            const auto event = store.event(QStringLiteral("acc/rfc/%1.ics").arg(QLatin1String(c.file)));
            ASSERT_TRUE(event.has_value());
            EXPECT_EQ(event->startDate, at(c.start));
            EXPECT_EQ(event->endDate, at(c.end));
        }
        // A daily rule at 02:30 meets the gap on its third day, and a weekly
        // rule starting on a day outside its BYDAY counts its start first.
        QStringList daily;
        QStringList weekly;
        // Limited to the fixtures' calendar; the two series are picked out by their titles.
        for (const CalendarEvent &e : store.events(at("2026-03-01T00:00:00Z"), at("2026-08-01T00:00:00Z"), QStringList{"acc/rfc"})) {
            if (e.title == QStringLiteral("new-york-daily-gap"))
                daily << e.startDate.toString(Qt::ISODate);
            if (e.title == QStringLiteral("weekly-start-off-rule"))
                weekly << e.startDate.toString(Qt::ISODate);
        }
        // 02:30 EST is 07:30 UTC. On 8 March the skipped 02:30 keeps the earlier offset and also
        // lands at 07:30 UTC (03:30 EDT). From 9 March, 02:30 EDT is 06:30 UTC.
        EXPECT_EQ(daily, QStringList({"2026-03-06T07:30:00Z", "2026-03-07T07:30:00Z", "2026-03-08T07:30:00Z",
                                      "2026-03-09T06:30:00Z", "2026-03-10T06:30:00Z"}));
        // 7 July 2026 is a Tuesday; 13 and 20 July are Mondays. 07:00 UTC is 09:00 in Berlin's
        // summer time, so the list is the same in both local zones.
        EXPECT_EQ(weekly, QStringList({"2026-07-07T07:00:00Z", "2026-07-13T07:00:00Z", "2026-07-20T07:00:00Z"}));
    }
}

TEST(CalendarStore, BadFilesAreSkippedAndLeftAsTheyAre)
{
    // The one good event, which must be the only result.
    writeEvent("a/c", "good.ics", "UID:g\r\nSUMMARY:Good\r\nDTSTART:20260710T090000Z\r\nDURATION:PT1H\r\n");
    struct Case
    {
        const char *name;
        QByteArray contents;
    };
    // Each file fails in its own way: not a calendar, no event, an unknown zone, a bad rule, a bad
    // end, no start, no read permission, or a date that does not exist.
    const Case cases[] = {
        {"garbage.ics", "this is not a calendar"},
        {"no-event.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VTODO\r\nUID:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"},
        {"unknown-zone.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u\r\nDTSTART;TZID=Mars/Olympus:20260710T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"bad-rule.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:r\r\nDTSTART:20260710T090000Z\r\nRRULE:FREQ=SOMETIMES\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"bad-end.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:e\r\nDTSTART:20260710T090000Z\r\nDTEND:2026x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"no-start.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:s\r\nSUMMARY:No start\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"unreadable.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:p\r\nDTSTART:20260710T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        // Dates that do not exist, which libical reads without a word.
        {"february-30.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:f\r\nDTSTART:20260230T090000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"month-13.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:m\r\nDTSTART:20261301T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"hour-25.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:h\r\nDTSTART:20260710T090000Z\r\nDTEND:20260710T250000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"year-0.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:y\r\nDTSTART;VALUE=DATE:00000101\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"until-31-april.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u\r\nDTSTART:20260710T090000Z\r\nRRULE:FREQ=DAILY;UNTIL=20270431T000000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"exdate-feb-29.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260710T090000Z\r\nRRULE:FREQ=DAILY\r\nEXDATE:20270229T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
        {"override-day-32.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:o\r\nDTSTART:20260710T090000Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:o\r\nRECURRENCE-ID:20260732T090000Z\r\nDTSTART:20260711T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
    };
    for (const Case &c : cases)
        ASSERT_TRUE(tollis::test::writeFile(root() + "/a/c/" + c.name, c.contents));
    // With no permission bits at all, the store cannot open this file.
    QFile::setPermissions(root() + "/a/c/unreadable.ics", QFileDevice::Permissions());
    if (QFile(root() + "/a/c/unreadable.ics").open(QIODevice::ReadOnly)) // running as root: nothing is unreadable
        QFile::remove(root() + "/a/c/unreadable.ics");
    // A calendar folder that cannot be listed must not stop the other calendars from being read.
    QDir().mkpath(root() + "/a/locked");
    QFile::setPermissions(root() + "/a/locked", QFileDevice::Permissions());

    CalendarStore store;
    // Only Good shows: each bad file is skipped on its own, and the query as a whole still
    // succeeds.
    const auto events = store.events(at("2026-07-01T00:00:00Z"), at("2026-07-30T00:00:00Z"), std::nullopt);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "Good");
    // Reading never rewrites a file, including ones it could not parse; the unreadable file is
    // left out because it may have been removed above.
    for (const Case &c : cases) {
        if (QByteArray(c.name) != "unreadable.ics") {
            EXPECT_EQ(tollis::test::readFile(root() + "/a/c/" + c.name), c.contents) << c.name;
        }
    }
    EXPECT_FALSE(store.event("a/c/garbage.ics").has_value());
    QFile::setPermissions(root() + "/a/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST(CalendarStore, RuleWithoutEndIsExpandedOnlyUpToItsBound)
{
    // FREQ=SECONDLY with neither COUNT nor UNTIL: one month holds 31 × 86400 = 2,678,400 seconds.
    writeEvent("a/c", "every-second.ics", "UID:s\r\nDTSTART:20260101T000000Z\r\nRRULE:FREQ=SECONDLY\r\n");
    CalendarStore::Options options;
    // maxIterationsPerRule caps the expansion; the assertion below allows at most one more
    // occurrence than the cap.
    options.maxIterationsPerRule = 1000;
    CalendarStore store(options);
    const auto events = store.events(at("2026-01-01T00:00:00Z"), at("2026-02-01T00:00:00Z"), std::nullopt);
    EXPECT_GT(events.size(), 0u);
    EXPECT_LE(events.size(), 1001u);
}

TEST(CalendarStore, QueryLimitsCalendarsAndAnEmptyListGivesNothing)
{
    writeEvent("a/one", "e.ics", "UID:1\r\nDTSTART:20260710T090000Z\r\nDURATION:PT1H\r\n");
    writeEvent("a/two", "e.ics", "UID:2\r\nDTSTART:20260710T090000Z\r\nDURATION:PT1H\r\n");
    CalendarStore store;
    const QDateTime from = at("2026-07-10T00:00:00Z");
    const QDateTime to = at("2026-07-11T00:00:00Z");
    EXPECT_EQ(store.events(from, to, std::nullopt).size(), 2u);
    // A list of calendar identifiers limits the query: std::nullopt means every calendar, and an
    // empty list means none.
    const auto two = store.events(from, to, QStringList{"a/two"});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0].calendar->identifier, "a/two");
    // An empty list gives no events, not all of them.
    EXPECT_TRUE(store.events(from, to, QStringList{}).empty());
    // A single instant sees what runs at that instant.
    EXPECT_EQ(store.events(at("2026-07-10T09:30:00Z"), at("2026-07-10T09:30:00Z"), std::nullopt).size(), 2u);
}

TEST(CalendarStore, AnInstantSeesAnEventOfNoLengthOnlyAtItsStart)
{
    // Neither DTEND nor DURATION makes this an event of no length at 09:00.
    writeEvent("a/c", "point.ics", "UID:p\r\nDTSTART:20260710T090000Z\r\n");
    CalendarStore store;
    // An instant at its start finds it; half an hour later finds nothing, since it has no length.
    EXPECT_EQ(store.events(at("2026-07-10T09:00:00Z"), at("2026-07-10T09:00:00Z"), std::nullopt).size(), 1u);
    EXPECT_TRUE(store.events(at("2026-07-10T09:30:00Z"), at("2026-07-10T09:30:00Z"), std::nullopt).empty());
    EXPECT_TRUE(store.events(at("2027-01-01T00:00:00Z"), at("2027-01-01T00:00:00Z"), std::nullopt).empty());
}

TEST(CalendarStore, IdentifiersNeverReachOutsideTheScannedFiles)
{
    // A UID that looks like a path: identifiers come from file paths, so this stays plain data.
    writeEvent("a/c", "e.ics", "UID:../../escape\r\nDTSTART:20260710T090000Z\r\n");
    // A valid event file at the root itself, outside any calendar, that a path-like identifier
    // could reach.
    ASSERT_TRUE(tollis::test::writeFile(root() + "/outside.ics", tollis::test::readFile(root() + "/a/c/e.ics")));
    CalendarStore store;
    ASSERT_TRUE(store.event("a/c/e.ics").has_value());
    EXPECT_EQ(store.event("a/c/e.ics")->calendarItemIdentifier, "../../escape");
    // Dot-dot steps, a folder, a missing file and an empty identifier all find nothing.
    for (const char *id : {"a/c/../../outside.ics", "a/../outside.ics", "../outside.ics", "a/c/", "a/c/missing.ics", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(store.event(QString::fromLatin1(id)).has_value());
    }
}

TEST(CalendarStore, ChangedFilesAreReadAgain)
{
    writeEvent("a/c", "e.ics", "UID:1\r\nSUMMARY:AAAA\r\nDTSTART:20260710T090000Z\r\n");
    CalendarStore store;
    const QDateTime from = at("2026-07-10T00:00:00Z");
    const QDateTime to = at("2026-07-11T00:00:00Z");
    EXPECT_EQ(store.events(from, to, std::nullopt).at(0).title, "AAAA");
    // Same size, replaced the way synchronisers replace files (a new file renamed over it).
    const QString path = root() + "/a/c/e.ics";
    // Swapping AAAA for BBBB keeps the file's size, so a check by size alone would miss the
    // change.
    QByteArray text = tollis::test::readFile(path);
    text.replace("AAAA", "BBBB");
    // Written beside the file and renamed over it, so the path now names a different file.
    ASSERT_TRUE(tollis::test::writeFile(path + ".tmp", text));
    QFile::remove(path);
    QFile::rename(path + ".tmp", path);
    // The same store sees the new title without any reload call.
    EXPECT_EQ(store.events(from, to, std::nullopt).at(0).title, "BBBB");
}

namespace {

// Runs a program as another process would change the folder; true when it succeeded.
bool run(const QString &program, const QStringList &arguments)
{
    // QProcess::execute returns the exit code, or a negative value when the program cannot start
    // or crashes; both count as failure.
    return QProcess::execute(program, arguments) == 0;
}

// A complete one-hour event with the given UID, title and UTC start.
QByteArray eventText(const QByteArray &uid, const QByteArray &summary, const QByteArray &start)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:"
           + summary + "\r\nDTSTART:" + start + "\r\nDURATION:PT1H\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

} // namespace

// What another process (a CalDAV synchroniser) changes is seen by the very
// next call, whether the store watches the folders or, where a watch cannot
// be relied on, looks at them on every call; and so is a change to the
// target of a linked event file, which no watch of the folder reports.
TEST(CalendarStore, ChangesByAnotherProcessAreSeenByTheNextCall)
{
    // The same steps run with the folder watch on and off; each pass has its own root and staging
    // folder, so neither sees the other's files.
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched" : "looked at");
        const QString base = root() + (watch ? "/watched" : "/looked-at");
        // Files are prepared outside the root and put in place by external programs, so each
        // change comes from another process.
        const QString staging = tollis::test::testHome() + (watch ? "/staging-watched" : "/staging-looked-at");
        QDir().mkpath(staging);
        ASSERT_TRUE(tollis::test::writeFile(base + "/acc/cal/one.ics", eventText("1", "One", "20260710T090000Z")));
        CalendarStore::Options options;
        options.rootPath = base;
        options.watchFolders = watch;
        // rootPath replaces the default root, so each pass reads only its own folder.
        CalendarStore store(options);
        // One line per event on 10 July, in start order, as <calendar title>:<event title>:<event
        // identifier>.
        auto day = [&] {
            QStringList out;
            for (const CalendarEvent &e : store.events(at("2026-07-10T00:00:00Z"), at("2026-07-11T00:00:00Z"), std::nullopt))
                out << e.calendar->title + ":" + e.title.value_or(QString()) + ":" + e.eventIdentifier;
            return out;
        };
        EXPECT_EQ(day(), QStringList({"cal:One:acc/cal/one.ics"}));
        // changeCount stays the same between calls while nothing on disk changes.
        const quint64 unchanged = store.changeCount();
        EXPECT_EQ(store.changeCount(), unchanged);

        // A new file.
        ASSERT_TRUE(tollis::test::writeFile(staging + "/two.ics", eventText("2", "Two", "20260710T120000Z")));
        ASSERT_TRUE(run("cp", {staging + "/two.ics", base + "/acc/cal/two.ics"}));
        // changeCount differs as soon as another process has added a file, before any events()
        // call.
        EXPECT_NE(store.changeCount(), unchanged);
        EXPECT_EQ(day(), QStringList({"cal:One:acc/cal/one.ics", "cal:Two:acc/cal/two.ics"}));

        // Rewritten in place with the same size and modification time.
        ASSERT_TRUE(run("cp", {"-p", base + "/acc/cal/one.ics", staging + "/one-as-it-was.ics"}));
        ASSERT_TRUE(tollis::test::writeFile(staging + "/uno.ics", eventText("1", "Uno", "20260710T090000Z")));
        // "Uno" has as many bytes as "One", so the file's size stays the same.
        ASSERT_TRUE(run("cp", {staging + "/uno.ics", base + "/acc/cal/one.ics"}));
        ASSERT_TRUE(run("touch", {"-r", staging + "/one-as-it-was.ics", base + "/acc/cal/one.ics"}));
        EXPECT_EQ(day(), QStringList({"cal:Uno:acc/cal/one.ics", "cal:Two:acc/cal/two.ics"}));

        // Removed.
        ASSERT_TRUE(run("rm", {base + "/acc/cal/two.ics"}));
        EXPECT_EQ(day(), QStringList({"cal:Uno:acc/cal/one.ics"}));

        // A new calendar with a name, then renamed, then its folder moved.
        ASSERT_TRUE(run("mkdir", {"-p", base + "/acc/new"}));
        ASSERT_TRUE(run("cp", {staging + "/two.ics", base + "/acc/new/two.ics"}));
        // The path is passed to the sh -c script as $0, so the script needs no quoting of its own.
        ASSERT_TRUE(run("sh", {"-c", "echo Team > \"$0\"", base + "/acc/new/displayname"}));
        // calendar() sees the new folder at once, with its title taken from displayname.
        EXPECT_EQ(store.calendar("acc/new")->title, "Team");
        EXPECT_EQ(day(), QStringList({"cal:Uno:acc/cal/one.ics", "Team:Two:acc/new/two.ics"}));
        ASSERT_TRUE(run("sh", {"-c", "echo Crew > \"$0\"", base + "/acc/new/displayname"}));
        EXPECT_EQ(day(), QStringList({"cal:Uno:acc/cal/one.ics", "Crew:Two:acc/new/two.ics"}));
        // After the move, the event's identifier follows the new folder name, and the title Crew
        // moves with the folder.
        ASSERT_TRUE(run("mv", {base + "/acc/new", base + "/acc/moved"}));
        EXPECT_EQ(day(), QStringList({"cal:Uno:acc/cal/one.ics", "Crew:Two:acc/moved/two.ics"}));

        // An event file that is a link to a file elsewhere, whose target changes.
        ASSERT_TRUE(tollis::test::writeFile(staging + "/target.ics", eventText("3", "Linked", "20260710T150000Z")));
        // A symbolic link inside the calendar that points into the staging folder, outside the
        // root.
        ASSERT_TRUE(run("ln", {"-s", staging + "/target.ics", base + "/acc/cal/linked.ics"}));
        EXPECT_EQ(day().last(), "cal:Linked:acc/cal/linked.ics");
        ASSERT_TRUE(tollis::test::writeFile(staging + "/changed.ics", eventText("3", "Relinked", "20260710T150000Z")));
        // Only the link's target changes; nothing inside the root is touched.
        ASSERT_TRUE(run("cp", {staging + "/changed.ics", staging + "/target.ics"}));
        EXPECT_EQ(day().last(), "cal:Relinked:acc/cal/linked.ics");
    }
}

namespace {

// While set, fstatat reports a file's change time as its modification time,
// as a file system that keeps no change time of its own does (FAT). There,
// and wherever the clock is coarser than the time a rewrite takes, a
// rewrite whose times are set back leaves every stat field as it was.
std::atomic_bool changeTimeIsModificationTime{false};

// Sets the flag for one scope and clears it at the end, so the faked stat results apply to one
// test only.
class NoChangeTime
{
public:
    NoChangeTime() { changeTimeIsModificationTime = true; }
    ~NoChangeTime() { changeTimeIsModificationTime = false; }
    NoChangeTime(const NoChangeTime &) = delete;
    NoChangeTime &operator=(const NoChangeTime &) = delete;
};

} // namespace

// Stands in for the C library's fstatat in this test program.
extern "C" int fstatat(int fd, const char *__restrict path, struct stat *__restrict st, int flags) noexcept
{
    using Fstatat = int (*)(int, const char *, struct stat *, int);
    // RTLD_NEXT finds the next fstatat after this one, the C library's own; it is looked up once.
    static const auto real = reinterpret_cast<Fstatat>(dlsym(RTLD_NEXT, "fstatat"));
    const int result = real(fd, path, st, flags);
    // Only a successful call is changed: its change time is overwritten with the modification
    // time.
    if (result == 0 && changeTimeIsModificationTime)
        st->st_ctim = st->st_mtim;
    return result;
}

// A file the watch names is read again even when its size, times and inode
// say nothing changed.
TEST(CalendarStore, AWatchedFileRewrittenInPlaceWithItsTimesSetBackIsReadAgain)
{
    // Held for the whole test, so the store's stat calls and the test's own both see ctime equal
    // to mtime.
    const NoChangeTime coarse;
    const QString path = root() + "/acc/cal/one.ics";
    ASSERT_TRUE(tollis::test::writeFile(path, eventText("1", "AAAA", "20260710T090000Z")));
    CalendarStore store;
    auto title = [&] {
        const auto events = store.events(at("2026-07-10T00:00:00Z"), at("2026-07-11T00:00:00Z"), std::nullopt);
        return events.size() == 1 ? events[0].title.value_or(QString()) : QString();
    };
    EXPECT_EQ(title(), "AAAA");

    // The stat before the rewrite; its access and modification times are put back afterwards.
    struct stat before {};
    ASSERT_EQ(fstatat(AT_FDCWD, QFile::encodeName(path).constData(), &before, 0), 0);
    const QByteArray rewritten = eventText("1", "BBBB", "20260710T090000Z");
    // Truncated and rewritten through the same inode with a title of equal length, so inode and
    // size stay as they were.
    const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, rewritten.constData(), size_t(rewritten.size())), rewritten.size());
    close(fd);
    // utimensat takes the access time first and the modification time second.
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(fstatat(AT_FDCWD, QFile::encodeName(path).constData(), &after, 0), 0);
    // Precondition: if any stat field still differed, the store could notice the change that way
    // and the test would prove nothing.
    ASSERT_TRUE(after.st_size == before.st_size && after.st_ino == before.st_ino
                && after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec
                && after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec)
        << "the stat must not tell the versions apart";

    // The new title shows the store did not judge the file by its stat fields alone.
    EXPECT_EQ(title(), "BBBB");
}

// Floating times follow the local zone the store reads when it is asked,
// so occurrences kept for one zone are not handed out for another.
TEST(CalendarStore, KeptOccurrencesFollowAChangeOfTheLocalZone)
{
    writeEvent("a/c", "floating.ics", "UID:f\r\nDTSTART:20260710T090000\r\nDURATION:PT1H\r\n");
    CalendarStore store;
    // Each call sets TZ only for itself, on the same store object; anything kept from the first
    // call would show up as a wrong start in the second.
    auto startIn = [&](const char *zone) {
        const LocalZone local(zone);
        const auto events = store.events(at("2026-07-09T00:00:00Z"), at("2026-07-12T00:00:00Z"), std::nullopt);
        return events.size() == 1 ? events[0].startDate : QDateTime();
    };
    // Floating 09:00 is 00:00 UTC in Tokyo (UTC+9) and 13:00 UTC in New York (EDT, UTC−4).
    EXPECT_EQ(startIn("Asia/Tokyo"), at("2026-07-10T00:00:00Z"));
    EXPECT_EQ(startIn("America/New_York"), at("2026-07-10T13:00:00Z"));
}

TEST(CalendarStore, ReadersAndAWriterOnSeveralThreads)
{
    for (int i = 0; i < 80; ++i) {
        // Eighty daily series from 6 July, each at Berlin hour 00 to 09 (i % 10), one hour long.
        writeEvent("a/c", QStringLiteral("e%1.ics").arg(i),
                   "UID:e" + QByteArray::number(i) + "\r\nDTSTART;TZID=Europe/Berlin:20260706T0" + QByteArray::number(i % 10)
                       + "0000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n");
    }
    CalendarStore store;
    const auto calendar = store.calendar("a/c");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Four readers, each querying 20 single days; reader t starts t days after 6 July.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const QDateTime from = at("2026-07-06T00:00:00Z").addDays(round + t);
                // Each of the 80 daily series (enough to be parsed on several
                // threads) has one occurrence on every day.
                if (store.events(from, from.addSecs(86400 - 1), QStringList{"a/c"}).size() < 80)
                    ++wrong;
            }
        });
    }
    // One writer saves 20 new one-minute events, a day apart from 1 January 2030, while the
    // readers run.
    threads.emplace_back([&] {
        for (int i = 0; i < 20; ++i) {
            CalendarEvent event = store.makeEvent();
            event.title = QStringLiteral("new");
            event.startDate = at("2030-01-01T10:00:00Z").addDays(i);
            event.endDate = event.startDate.addSecs(60);
            event.calendar = calendar;
            // save returns a value only on failure, so any value counts as wrong.
            if (store.save(event, CalendarSpan::ThisEvent))
                ++wrong;
        }
    });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    // In January 2030 each of the 80 daily series has 31 occurrences, plus the 20 new events: 20 +
    // 2480 = 2500.
    EXPECT_EQ(store.events(at("2030-01-01T00:00:00Z"), at("2030-02-01T00:00:00Z"), QStringList{"a/c"}).size(), 20u + 80u * 31u);
}

// Each write test gets an empty acc/cal calendar and a store fixed to Europe/Berlin.
class CalendarStoreWrites : public testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(root() + "/acc/cal");
        // The store is built before this folder exists, yet calendar() finds it.
        calendar = *store.calendar("acc/cal");
    }

    // Saves a new event with this title, start, length in seconds and rules into the fixture's
    // calendar. The save must succeed; since save fills in the identifiers, the returned copy
    // carries them.
    CalendarEvent create(const QString &title, const QDateTime &start, qint64 seconds,
                         std::vector<RecurrenceRule> rules = {})
    {
        CalendarEvent event = store.makeEvent();
        event.title = title;
        event.notes = QString();
        event.startDate = start;
        event.endDate = start.addSecs(seconds);
        event.calendar = calendar;
        event.recurrenceRules = std::move(rules);
        EXPECT_FALSE(store.save(event, CalendarSpan::ThisEvent).has_value());
        return event;
    }

    std::vector<CalendarEvent> range(const char *from, const char *to)
    {
        return store.events(at(from), at(to), std::nullopt);
    }

    // Only .ics names, sorted by name, so a whole folder is checked in one expectation.
    QStringList files() const { return QDir(root() + "/acc/cal").entryList({"*.ics"}, QDir::Files, QDir::Name); }

    CalendarStore store{zone("Europe/Berlin")};
    CalendarInfo calendar;
};

TEST_F(CalendarStoreWrites, NewEventGetsANewUidAndAFileNamedAfterIt)
{
    const CalendarEvent event = create("Review", at("2026-07-10T09:00:00Z"), 3600);
    // The UID is a UUID, and the file is named <UID>.ics; the event identifier is the calendar
    // identifier plus that file name.
    EXPECT_EQ(QUuid::fromString(event.calendarItemIdentifier).isNull(), false);
    EXPECT_EQ(files(), QStringList({event.calendarItemIdentifier + ".ics"}));
    EXPECT_EQ(event.eventIdentifier, "acc/cal/" + event.calendarItemIdentifier + ".ics");

    const auto read = store.event(event.eventIdentifier);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, "Review");
    EXPECT_EQ(read->startDate, at("2026-07-10T09:00:00Z"));
    EXPECT_EQ(read->endDate, at("2026-07-10T10:00:00Z"));
    EXPECT_FALSE(read->hasRecurrenceRules());

    // An event with neither a calendar nor an identifier has nowhere to go, and save reports
    // NoCalendar.
    CalendarEvent nowhere = store.makeEvent();
    nowhere.startDate = at("2026-07-10T09:00:00Z");
    EXPECT_EQ(store.save(nowhere, CalendarSpan::ThisEvent)->code, CalendarStoreError::NoCalendar);
}

TEST_F(CalendarStoreWrites, NewWeeklyEventFollowsTheLocalZoneAcrossDaylightSaving)
{
    create("Weekly", at("2026-03-23T08:00:00Z"), 1800,
           {RecurrenceRule::make(RecurrenceRule::Weekly, 1, {{2, 0}}, {})});
    // 23 March 08:00 UTC is 09:00 CET. The series is written in Berlin time, so on 30 March it
    // stays at 09:00 local, now 07:00 UTC.
    EXPECT_EQ(startsOf(range("2026-03-22T00:00:00Z", "2026-04-01T00:00:00Z")),
              QStringList({"2026-03-23T08:00:00Z", "2026-03-30T07:00:00Z"}));
}

TEST_F(CalendarStoreWrites, ThisOccurrenceOnlyWritesAnOverride)
{
    const CalendarEvent series = create("Daily", at("2026-07-01T08:00:00Z"), 3600,
                                        {RecurrenceRule::make(RecurrenceRule::Daily, 1, {}, {})});
    // The 3rd occurrence of a daily series that starts on 1 July.
    auto events = range("2026-07-03T00:00:00Z", "2026-07-04T00:00:00Z");
    ASSERT_EQ(events.size(), 1u);
    CalendarEvent third = events[0];
    third.title = "Moved";
    third.startDate = at("2026-07-03T12:00:00Z");
    third.endDate = at("2026-07-03T12:30:00Z");
    // ThisEvent on an occurrence writes a detached override; the event keeps the series'
    // identifier.
    ASSERT_FALSE(store.save(third, CalendarSpan::ThisEvent).has_value());
    EXPECT_TRUE(third.isDetached);
    EXPECT_EQ(third.eventIdentifier, series.eventIdentifier);

    events = range("2026-07-02T00:00:00Z", "2026-07-05T00:00:00Z");
    EXPECT_EQ(startsOf(events), QStringList({"2026-07-02T08:00:00Z", "2026-07-03T12:00:00Z", "2026-07-04T08:00:00Z"}));
    EXPECT_EQ(events[1].title, "Moved");
    EXPECT_EQ(events[0].title, "Daily");
    // Still one file: the override is stored in the series' own file.
    EXPECT_EQ(files().size(), 1);

    // Editing the same occurrence again changes its override, not a second one.
    CalendarEvent again = events[1];
    again.title = "Moved twice";
    ASSERT_FALSE(store.save(again, CalendarSpan::ThisEvent).has_value());
    events = range("2026-07-03T00:00:00Z", "2026-07-04T00:00:00Z");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].title, "Moved twice");
    // One RECURRENCE-ID in the file: the second save found the existing override and replaced it.
    EXPECT_EQ(tollis::test::readFile(root() + "/" + series.eventIdentifier).count("RECURRENCE-ID"), 1);
}

TEST_F(CalendarStoreWrites, FutureOccurrencesSplitTheSeriesAndTheFirstChangesItWhole)
{
    // Six weekly occurrences from Monday 6 July 08:00 UTC.
    const CalendarEvent series = create("Weekly", at("2026-07-06T08:00:00Z"), 3600,
                                        {*RecurrenceRule::fromText("FREQ=WEEKLY;COUNT=6")});
    auto events = range("2026-07-01T00:00:00Z", "2026-09-01T00:00:00Z");
    ASSERT_EQ(events.size(), 6u);

    CalendarEvent third = events[2];
    third.title = "Later";
    third.startDate = third.startDate.addSecs(3600);
    third.endDate = third.endDate.addSecs(3600);
    // FutureEvents from the 3rd occurrence ends the first series before it and writes a new
    // series, in a second file, from the changed occurrence on.
    ASSERT_FALSE(store.save(third, CalendarSpan::FutureEvents).has_value());
    EXPECT_NE(third.eventIdentifier, series.eventIdentifier);
    EXPECT_EQ(files().size(), 2);

    events = range("2026-07-01T00:00:00Z", "2026-09-01T00:00:00Z");
    // The first series keeps 6 and 13 July, and the new one carries the remaining four an hour
    // later; still six in all, so the count is shared out, not restarted.
    EXPECT_EQ(startsOf(events), QStringList({"2026-07-06T08:00:00Z", "2026-07-13T08:00:00Z", "2026-07-20T09:00:00Z",
                                              "2026-07-27T09:00:00Z", "2026-08-03T09:00:00Z", "2026-08-10T09:00:00Z"}));
    EXPECT_EQ(events[1].title, "Weekly");
    EXPECT_EQ(events[2].title, "Later");
    EXPECT_EQ(events[2].eventIdentifier, third.eventIdentifier);

    // From the first occurrence on, the whole (first) series changes in place.
    CalendarEvent first = events[0];
    first.title = "Renamed";
    // From the first occurrence there is nothing before to keep, so FutureEvents changes the whole
    // series in its own file.
    ASSERT_FALSE(store.save(first, CalendarSpan::FutureEvents).has_value());
    EXPECT_EQ(first.eventIdentifier, series.eventIdentifier);
    events = range("2026-07-01T00:00:00Z", "2026-07-15T00:00:00Z");
    // Only the first series' occurrences on 6 and 13 July fall before 15 July.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].title, "Renamed");
    EXPECT_EQ(events[1].title, "Renamed");
}

TEST_F(CalendarStoreWrites, UnchangedRuleIsWrittenBackAsItWas)
{
    // The test checks that these exact bytes come back after the save.
    const QByteArray rule = "RRULE:FREQ=WEEKLY;UNTIL=20261231T235959Z;INTERVAL=2;BYDAY=MO,TH";
    writeEvent("acc/cal", "kept.ics",
               "UID:kept\r\nSUMMARY:Old\r\nDTSTART;TZID=Europe/Berlin:20260706T090000\r\nDURATION:PT1H\r\n" + rule
                   + "\r\nX-SOMETHING:else\r\n");
    CalendarEvent event = *store.event("acc/cal/kept.ics");
    event.title = "New";
    // Only the title changed, so the rule, the X- property and the zoned DTSTART must come back as
    // they were written.
    ASSERT_FALSE(store.save(event, CalendarSpan::FutureEvents).has_value());
    const QByteArray written = tollis::test::readFile(root() + "/acc/cal/kept.ics");
    EXPECT_TRUE(written.contains(rule)) << written.constData();
    EXPECT_TRUE(written.contains("X-SOMETHING:else"));
    EXPECT_TRUE(written.contains("SUMMARY:New"));
    EXPECT_TRUE(written.contains("DTSTART;TZID=Europe/Berlin:20260706T090000"));
}

TEST_F(CalendarStoreWrites, RemovingWithBothSpans)
{
    const CalendarEvent series = create("Daily", at("2026-07-01T08:00:00Z"), 3600,
                                        {RecurrenceRule::make(RecurrenceRule::Daily, 1, {}, {})});
    const CalendarEvent single = create("Single", at("2026-07-02T15:00:00Z"), 3600);

    // 1–5 July holds five daily occurrences at 08:00 UTC and the single event at 15:00 on the 2nd.
    auto events = range("2026-07-01T00:00:00Z", "2026-07-06T00:00:00Z");
    ASSERT_EQ(events.size(), 6u);
    // This occurrence only: the 2nd occurrence of the series.
    ASSERT_FALSE(store.remove(events[1], CalendarSpan::ThisEvent).has_value());
    EXPECT_EQ(startsOf(range("2026-07-01T00:00:00Z", "2026-07-04T00:00:00Z")),
              QStringList({"2026-07-01T08:00:00Z", "2026-07-02T15:00:00Z", "2026-07-03T08:00:00Z"}));
    // From the 4th on.
    events = range("2026-07-04T00:00:00Z", "2026-07-05T00:00:00Z");
    ASSERT_EQ(events.size(), 1u);
    // FutureEvents from the 4th ends the series after the 3rd.
    ASSERT_FALSE(store.remove(events[0], CalendarSpan::FutureEvents).has_value());
    EXPECT_EQ(startsOf(range("2026-07-01T00:00:00Z", "2026-08-01T00:00:00Z")),
              QStringList({"2026-07-01T08:00:00Z", "2026-07-02T15:00:00Z", "2026-07-03T08:00:00Z"}));
    // A single event: its file.
    ASSERT_FALSE(store.remove(single, CalendarSpan::ThisEvent).has_value());
    // Removing a single event deletes its file; only the series file is left.
    EXPECT_EQ(files().size(), 1);
    // From the first occurrence on: the whole file.
    ASSERT_FALSE(store.remove(*store.event(series.eventIdentifier), CalendarSpan::FutureEvents).has_value());
    // Removing from the first occurrence on deletes the series file itself.
    EXPECT_TRUE(files().isEmpty());
    // The series is gone, so removing it again reports NotFound.
    EXPECT_EQ(store.remove(series, CalendarSpan::ThisEvent)->code, CalendarStoreError::NotFound);
}

TEST_F(CalendarStoreWrites, AMalformedFileIsNeverRewritten)
{
    const QByteArray garbage = "garbage";
    const QByteArray impossible = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:i\r\nDTSTART:20260230T090000Z\r\n"
                                  "END:VEVENT\r\nEND:VCALENDAR\r\n";
    // A good event beside one whose date does not exist: the good one shows,
    // but writing it back would carry the other one along.
    const QByteArray halfGood = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:good\r\nSUMMARY:Good\r\nDTSTART:20260710T090000Z\r\n"
                                "END:VEVENT\r\nBEGIN:VEVENT\r\nUID:bad\r\nDTSTART:20260710T090000Z\r\nDTEND:20260931T090000Z\r\n"
                                "END:VEVENT\r\nEND:VCALENDAR\r\n";
    // Three files the store cannot fully read: not a calendar, a date that does not exist, and a
    // good event beside a bad one.
    for (const auto &[name, contents] : {std::pair{"broken.ics", garbage}, std::pair{"impossible.ics", impossible},
                                         std::pair{"half-good.ics", halfGood}}) {
        SCOPED_TRACE(name);
        const QString path = root() + "/acc/cal/" + name;
        ASSERT_TRUE(tollis::test::writeFile(path, contents));
        CalendarEvent event = store.makeEvent();
        // The event points at the file only by its identifier; it was never read from the file.
        event.eventIdentifier = QStringLiteral("acc/cal/") + name;
        event.startDate = at("2026-07-10T09:00:00Z");
        event.endDate = at("2026-07-10T10:00:00Z");
        // Both save and remove refuse with Unreadable, and the bytes on disk stay the same.
        EXPECT_EQ(store.save(event, CalendarSpan::ThisEvent)->code, CalendarStoreError::Unreadable);
        EXPECT_EQ(store.remove(event, CalendarSpan::ThisEvent)->code, CalendarStoreError::Unreadable);
        EXPECT_EQ(tollis::test::readFile(path), contents);
    }
    // Reading still shows the good event of the half-good file, under the file's identifier.
    const auto shown = range("2026-07-10T00:00:00Z", "2026-07-11T00:00:00Z");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Good");
    EXPECT_EQ(shown[0].eventIdentifier, "acc/cal/half-good.ics");
}

// Every moment the store takes reads back the same after a save; one that
// an event file cannot hold exactly (libical writes years past 3000 as
// zeros, repeats nothing from after 2582, files keep whole seconds, and the
// second 02:30 of an autumn night names the first) is refused and the file
// stays as it was.
TEST_F(CalendarStoreWrites, EveryMomentTakenReadsBackAndOthersAreRefused)
{
    // The moment to save, whether it gets a weekly rule, and whether the save must succeed.
    struct Case
    {
        const char *start;
        bool weekly;
        bool taken;
    };
    const Case cases[] = {
        {"0001-01-01T00:00:00Z", false, true},    {"0100-02-28T12:00:00Z", false, true},
        {"1582-10-15T12:00:00Z", true, true},     {"1900-03-01T00:00:00Z", false, true},
        {"1969-12-31T23:59:59Z", true, true},     {"2038-01-19T03:14:08Z", true, true},
        {"2582-06-01T09:00:00Z", true, true},     {"2583-06-01T09:00:00Z", true, false},
        {"2999-12-31T12:00:00Z", false, true},    {"3000-12-31T21:59:59Z", false, true},
        {"3000-12-31T22:30:00Z", false, false},   {"3001-06-01T09:00:00Z", false, false},
        {"9999-12-31T22:00:00Z", false, false},   {"2026-07-10T09:00:00.500Z", false, false},
        {"2026-10-25T01:30:00Z", false, false}, // 02:30 CET, after the 02:30 CEST of that night
        {"2026-10-24T23:30:00Z", false, true},  // ends at 02:30 CEST, the first
    };
    const auto weekly = RecurrenceRule::make(RecurrenceRule::Weekly, 1, {}, {});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        // Read with milliseconds, so the half-second case keeps its fraction.
        const QDateTime start = QDateTime::fromString(QString::fromLatin1(c.start), Qt::ISODateWithMs);
        ASSERT_TRUE(start.isValid());
        CalendarEvent event = store.makeEvent();
        event.title = QStringLiteral("Far");
        event.startDate = start;
        event.endDate = start.addSecs(3600);
        event.calendar = calendar;
        if (c.weekly)
            event.recurrenceRules = {weekly};
        const QStringList before = files();
        const auto failure = store.save(event, CalendarSpan::ThisEvent);
        // A refused save reports WriteFailed and creates no file.
        if (!c.taken) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->code, CalendarStoreError::WriteFailed);
            EXPECT_EQ(files(), before);
            continue;
        }
        ASSERT_FALSE(failure.has_value()) << failure->description.toStdString();
        const auto read = store.event(event.eventIdentifier);
        ASSERT_TRUE(read.has_value());
        // A moment that is taken reads back to the exact instant, both by identifier and through a
        // query of one minute either side.
        EXPECT_EQ(read->startDate, start);
        EXPECT_EQ(read->endDate, start.addSecs(3600));
        const auto around = store.events(start.addSecs(-60), start.addSecs(60), std::nullopt);
        ASSERT_EQ(around.size(), 1u);
        EXPECT_EQ(around[0].startDate, start);

        // Moving it past what a file holds is refused and leaves the file alone.
        const QString path = root() + "/" + event.eventIdentifier;
        const QByteArray written = tollis::test::readFile(path);
        CalendarEvent moved = *read;
        // 3001 is past what a file holds, as the refused cases above show.
        moved.startDate = at("3001-01-02T10:00:00Z");
        moved.endDate = at("3001-01-02T11:00:00Z");
        EXPECT_EQ(store.save(moved, CalendarSpan::FutureEvents)->code, CalendarStoreError::WriteFailed);
        EXPECT_EQ(tollis::test::readFile(path), written);
        // FutureEvents from the series' own start removes the event, so the calendar is empty
        // again for the next case.
        ASSERT_FALSE(store.remove(*read, CalendarSpan::FutureEvents).has_value());
    }
}

TEST_F(CalendarStoreWrites, AFileWithAPropertyLibicalCannotReadIsNeverRewritten)
{
    const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\nUID:g\r\n"
                            "DTSTART:20260701T080000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\nGEO:somewhere\r\n"
                            "SUMMARY:Daily\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    ASSERT_TRUE(tollis::test::writeFile(root() + "/acc/cal/geo.ics", text));
    auto events = range("2026-07-03T00:00:00Z", "2026-07-04T00:00:00Z");
    ASSERT_EQ(events.size(), 1u); // still read and shown
    CalendarEvent third = events[0];
    third.title = "Renamed";
    // Every write to this file is refused, whatever the span, since libical cannot read its GEO
    // value.
    EXPECT_EQ(store.save(third, CalendarSpan::ThisEvent)->code, CalendarStoreError::Unreadable);
    EXPECT_EQ(store.save(third, CalendarSpan::FutureEvents)->code, CalendarStoreError::Unreadable);
    EXPECT_EQ(store.remove(events[0], CalendarSpan::ThisEvent)->code, CalendarStoreError::Unreadable);
    EXPECT_EQ(tollis::test::readFile(root() + "/acc/cal/geo.ics"), text);
    // No override or new series file was created either.
    EXPECT_EQ(files(), QStringList({"geo.ics"}));
}

TEST_F(CalendarStoreWrites, AnOverrideOfABareEventFileLiesBesideTheSeries)
{
    // A VEVENT with no VCALENDAR around it.
    ASSERT_TRUE(tollis::test::writeFile(root() + "/acc/cal/bare.ics",
                                        "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20260701T080000Z\r\nDURATION:PT1H\r\n"
                                        "RRULE:FREQ=DAILY\r\nSUMMARY:Bare\r\nEND:VEVENT\r\n"));
    auto events = range("2026-07-03T00:00:00Z", "2026-07-04T00:00:00Z");
    ASSERT_EQ(events.size(), 1u);
    CalendarEvent third = events[0];
    third.title = "Moved";
    third.startDate = at("2026-07-03T12:00:00Z");
    third.endDate = at("2026-07-03T13:00:00Z");
    // The override must be written so that both the moved occurrence and the rest of the series
    // still read back.
    ASSERT_FALSE(store.save(third, CalendarSpan::ThisEvent).has_value());
    events = range("2026-07-02T00:00:00Z", "2026-07-05T00:00:00Z");
    EXPECT_EQ(startsOf(events), QStringList({"2026-07-02T08:00:00Z", "2026-07-03T12:00:00Z", "2026-07-04T08:00:00Z"}));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].title, "Moved");
    // The occurrence after the override keeps the series' title.
    EXPECT_EQ(events[2].title, "Bare");
}

// A file of two events (tests/data/several-events): both show, the first
// under the file's own identifier, the second under it with "#" and its UID;
// changing one leaves every other part of the file as it was.
TEST_F(CalendarStoreWrites, EveryEventOfAFileShowsAndChangesAlone)
{
    copyFixtures("several-events", "acc/cal");
    const QString path = root() + "/acc/cal/two-events.ics";
    // The second event's identifier is the file's identifier, "#", and its UID with "/" and "#"
    // percent-encoded: review/2026#1 becomes review%2F2026%231.
    const QString second = "acc/cal/two-events.ics#review%2F2026%231";
    auto titlesAndStarts = [&] {
        QStringList out;
        for (const CalendarEvent &e : range("2026-07-01T00:00:00Z", "2026-08-01T00:00:00Z"))
            out << e.title.value_or(QString()) + " " + e.startDate.toString(Qt::ISODate) + " " + e.eventIdentifier;
        return out;
    };
    // The first event is a weekly series of four with its 13 July occurrence moved to 09:00 UTC;
    // the review on 7 July sorts between.
    const QStringList planning = {"Planning 2026-07-06T07:00:00Z acc/cal/two-events.ics",
                                  "Planning moved 2026-07-13T09:00:00Z acc/cal/two-events.ics",
                                  "Planning 2026-07-20T07:00:00Z acc/cal/two-events.ics",
                                  "Planning 2026-07-27T07:00:00Z acc/cal/two-events.ics"};
    QStringList expected = planning;
    expected.insert(1, "Review 2026-07-07T15:00:00Z " + second);
    EXPECT_EQ(titlesAndStarts(), expected);

    const auto review = store.event(second);
    ASSERT_TRUE(review.has_value());
    EXPECT_EQ(review->calendarItemIdentifier, "review/2026#1");
    EXPECT_EQ(store.event("acc/cal/two-events.ics")->calendarItemIdentifier, "planning@example.com");
    // Lower-case hex, an unknown UID, an empty UID and another file's name all find nothing: the
    // identifier must match exactly.
    for (const char *wrong : {"acc/cal/two-events.ics#review%2f2026%231", "acc/cal/two-events.ics#missing",
                              "acc/cal/two-events.ics#", "acc/cal/other.ics#review%2F2026%231"})
        EXPECT_FALSE(store.event(QString::fromLatin1(wrong)).has_value()) << wrong;

    CalendarEvent edited = *review;
    edited.title = "Review, later";
    edited.startDate = at("2026-07-08T15:00:00Z");
    edited.endDate = at("2026-07-08T16:30:00Z");
    ASSERT_FALSE(store.save(edited, CalendarSpan::ThisEvent).has_value());
    // The identifier stays the same, since the UID does not change.
    EXPECT_EQ(edited.eventIdentifier, second);
    expected = planning;
    expected.insert(1, "Review, later 2026-07-08T15:00:00Z " + second);
    EXPECT_EQ(titlesAndStarts(), expected);
    const QByteArray text = tollis::test::readFile(path);
    // The other event's vendor property, the file's own zone, the rule, the override and the VTODO
    // all survive the save.
    for (const char *kept : {"X-VENDOR-NOTE:kept as it is", "TZID:Office Time", "RRULE:FREQ=WEEKLY;COUNT=4",
                             "RECURRENCE-ID;TZID=Office Time:20260713T090000", "SUMMARY:Planning moved",
                             "BEGIN:VTODO", "SUMMARY:A task in the same file"})
        EXPECT_TRUE(text.contains(kept)) << kept;

    // Removing the second event keeps the first; removing the first keeps
    // the file, which still holds a task.
    ASSERT_FALSE(store.remove(edited, CalendarSpan::ThisEvent).has_value());
    EXPECT_EQ(titlesAndStarts(), planning);
    // After FutureEvents from the first event's first occurrence no event is left, but the file
    // remains because it holds a task.
    ASSERT_FALSE(store.remove(*store.event("acc/cal/two-events.ics"), CalendarSpan::FutureEvents).has_value());
    EXPECT_TRUE(titlesAndStarts().isEmpty());
    EXPECT_TRUE(tollis::test::readFile(path).contains("SUMMARY:A task in the same file"));
}

// Another program's event in the same file is written back as it was read,
// even where libical would write it otherwise (it drops a bare CR in the
// UID, and folds lines where it likes).
TEST_F(CalendarStoreWrites, ChangingOneEventOfAFileKeepsTheOthersByteForByte)
{
    const QByteArray header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n";
    // A UID with a bare CR inside it, and a DESCRIPTION folded by another program at its own
    // place.
    const QByteArray other = "BEGIN:VEVENT\r\nUID:d1\rmm\r\nSUMMARY:Stand-up\r\n"
                             "DESCRIPTION:A line that another program folded at a place of i\r\n ts own choosing\r\n"
                             "DTSTART:20260710T120000Z\r\nDURATION:PT15M\r\nEND:VEVENT\r\n";
    const QString path = root() + "/acc/cal/several.ics";
    ASSERT_TRUE(tollis::test::writeFile(path, header + "BEGIN:VEVENT\r\nUID:first\r\nSUMMARY:Review\r\n"
                                                       "DTSTART:20260710T090000Z\r\nDURATION:PT1H\r\nEND:VEVENT\r\n"
                                              + other + "END:VCALENDAR\r\n"));
    auto day = [&] {
        QStringList out;
        for (const CalendarEvent &e : range("2026-07-10T00:00:00Z", "2026-07-11T00:00:00Z"))
            out << e.title.value_or(QString()) + " " + e.eventIdentifier;
        return out;
    };
    // The CR in the UID appears in the identifier as %0D.
    EXPECT_EQ(day(), QStringList({"Review acc/cal/several.ics", "Stand-up acc/cal/several.ics#d1%0Dmm"}));

    CalendarEvent review = *store.event("acc/cal/several.ics");
    review.title = "Review, moved";
    review.startDate = at("2026-07-10T10:00:00Z");
    review.endDate = at("2026-07-10T11:00:00Z");
    ASSERT_FALSE(store.save(review, CalendarSpan::ThisEvent).has_value());
    const QByteArray saved = tollis::test::readFile(path);
    // The header and the other event come back byte for byte; only the first VEVENT was rewritten.
    EXPECT_TRUE(saved.startsWith(header)) << saved.toStdString();
    EXPECT_TRUE(saved.contains(other)) << saved.toStdString();
    EXPECT_TRUE(saved.endsWith("END:VCALENDAR\r\n"));
    EXPECT_EQ(day(), QStringList({"Review, moved acc/cal/several.ics", "Stand-up acc/cal/several.ics#d1%0Dmm"}));

    ASSERT_FALSE(store.remove(*store.event("acc/cal/several.ics"), CalendarSpan::ThisEvent).has_value());
    // Removing the first event leaves exactly the header, the other event and the calendar's end.
    EXPECT_EQ(tollis::test::readFile(path), header + other + "END:VCALENDAR\r\n");
    EXPECT_EQ(day(), QStringList({"Stand-up acc/cal/several.ics"})) << "now the file's first event";
}
