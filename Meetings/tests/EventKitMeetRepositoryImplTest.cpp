/*
 * Runs the calendar-backed meeting repository against real iCalendar files in a folder, with
 * Madrid as the zone and a fixed clock so that each fetch window is known. Each test writes .ics
 * files, calls fetchAllMeets, create, update, delete_ or listAvailableCalendars on a fresh
 * EventKitMeetRepositoryImpl, and checks both the meetings returned and the files left on disk.
 * All repositories in a test share the fixture's one LiveEventKitStore, so anything kept between
 * loads has to follow changes to the files. A recurring event comes back as one meeting per
 * occurrence, each with its own id and with the file path as its original identifier.
 */
#include "CalendarStore/CalendarStore.h"
#include "EventKitMeetMapper.h"
#include "EventKitMeetRepositoryImpl.h"
#include "LiveEventKitStore.h"
#include "MeetingsApplication.h"

#include "TestEnvironment.h"
#include "TestFiles.h"
#include "QtPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tollis::meetings;

namespace {

// Parses an ISO 8601 instant and converts it to UTC, so it compares directly with the UTC starts
// the repository returns.
QDateTime at(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

QString root()
{
    return tollis::test::calendarHome();
}

// Wraps one event body in a minimal calendar file with CRLF line ends, so every body line must end
// in CRLF too. An ASSERT inside a void helper ends only the helper, not the calling test.
void writeEvent(const QString &calendar, const QString &name, const QByteArray &body)
{
    ASSERT_TRUE(tollis::test::writeFile(root() + "/" + calendar + "/" + name,
              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\nBEGIN:VEVENT\r\n" + body
                  + "END:VEVENT\r\nEND:VCALENDAR\r\n"));
}

// Renders each meeting as name@UTC start in the repository's order, so a single list comparison
// checks both content and order.
QStringList names(const QList<MeetEntity> &meets)
{
    QStringList out;
    for (const MeetEntity &m : meets)
        out << m.metName + "@" + m.metDate.toString(Qt::ISODate);
    return out;
}

// Tests compare the result with nullptr before reading its fields wherever the error type is in
// question.
const EventKitMeetRepositoryError *repositoryError(const MeetError &error)
{
    return error.as<EventKitMeetRepositoryError>();
}

// Every case runs on a real calendar folder, in Madrid, at 15:00 local time
// on 10 July 2026 (13:00 UTC).
class EventKitMeetRepositoryImplTest : public testing::Test
{
protected:
    // Each test starts with the acc/work calendar folder, which the fetch helpers rely on; tests
    // that need no calendar remove it themselves.
    void SetUp() override { QDir().mkpath(root() + "/acc/work"); }

    // Whatever options a test passes, the zone and the clock are overwritten with Madrid and 13:00
    // UTC on 10 July, so every window is computed from the same instant.
    EventKitMeetRepositoryImpl repository(EventKitMeetRepositoryImpl::Options options = {})
    {
        options.calendar = zone;
        options.now = [] { return at("2026-07-10T13:00:00Z"); };
        return EventKitMeetRepositoryImpl(store, options);
    }

    // Reads through a fresh repository; a failed read is reported and becomes an empty list, so
    // the test can go on to its own checks.
    QList<MeetEntity> fetch(EventKitMeetRepositoryImpl::Options options = {})
    {
        auto result = repository(std::move(options)).fetchAllMeets();
        EXPECT_TRUE(result.ok());
        return result.ok() ? result.value() : QList<MeetEntity>();
    }

    // File names only, sorted by name, so a created file's name can be matched against
    // metOriginalIdentifier.
    QStringList files(const QString &calendar = QStringLiteral("acc/work")) const
    {
        return QDir(root() + "/" + calendar).entryList({"*.ics"}, QDir::Files, QDir::Name);
    }

    QTimeZone zone{"Europe/Madrid"};
    // One store holds the Madrid zone and is shared by every repository a test makes; its other
    // options are passed through as given.
    std::shared_ptr<LiveEventKitStore> store = std::make_shared<LiveEventKitStore>(
        std::make_shared<tollis::platform::CalendarStore>(tollis::platform::CalendarStore::Options{{}, zone, 20000}));
};

} // namespace

TEST_F(EventKitMeetRepositoryImplTest, AccessIsAskedForOnceTheFolderIsMissingAndDeniedWhenItCannotBeUsed)
{
    // Removing the home first means the status is not determined before any request.
    QDir(root()).removeRecursively();
    EXPECT_EQ(store->authorizationStatus(), EventKitAuthorizationStatus::notDetermined);
    // The request makes the folder and is granted.
    EXPECT_TRUE(fetch().isEmpty());
    EXPECT_TRUE(QFileInfo(root()).isDir());
    EXPECT_EQ(store->authorizationStatus(), EventKitAuthorizationStatus::fullAccess);

    // A plain file where the folder should be cannot become a folder, so access is denied and both
    // reading and listing calendars fail.
    QDir(root()).removeRecursively();
    ASSERT_TRUE(tollis::test::writeFile(root(), "not a folder"));
    const auto denied = repository().fetchAllMeets();
    ASSERT_FALSE(denied.ok());
    ASSERT_NE(repositoryError(denied.error()), nullptr);
    EXPECT_EQ(repositoryError(denied.error())->kind, EventKitMeetRepositoryError::Kind::accessDenied);
    EXPECT_FALSE(repository().listAvailableCalendars().ok());
}

TEST_F(EventKitMeetRepositoryImplTest, FetchReadsTheWindowOfVisibleCalendars)
{
    // in.ics ends exactly at the window end (13:00 UTC) and is kept, late.ics starts after that
    // end, and early.ics on 9 July lies before the window start.
    writeEvent("acc/work", "in.ics", "UID:a\r\nSUMMARY:Inside\r\nDTSTART:20260724T120000Z\r\nDURATION:PT1H\r\n");
    // 24 July 15:00 Madrid is the end of the fourteen-day window.
    writeEvent("acc/work", "late.ics", "UID:b\r\nSUMMARY:Too late\r\nDTSTART:20260724T140000Z\r\nDURATION:PT1H\r\n");
    writeEvent("acc/work", "early.ics", "UID:c\r\nSUMMARY:Too early\r\nDTSTART:20260709T100000Z\r\nDURATION:PT1H\r\n");
    // Calendars not named as hidden are read, including ones no option mentions; results come in
    // start order here, so Hidden on 11 July comes first.
    writeEvent("acc/hidden", "h.ics", "UID:d\r\nSUMMARY:Hidden\r\nDTSTART:20260711T100000Z\r\nDURATION:PT1H\r\n");

    EXPECT_EQ(names(fetch()), QStringList({"Hidden@2026-07-11T10:00:00Z", "Inside@2026-07-24T12:00:00Z"}));
    EventKitMeetRepositoryImpl::Options hiding;
    hiding.hiddenCalendarIdentifiers = {QStringLiteral("acc/hidden")};
    EXPECT_EQ(names(fetch(hiding)), QStringList({"Inside@2026-07-24T12:00:00Z"}));
    // Hiding every calendar gives an empty list, not an error.
    hiding.hiddenCalendarIdentifiers = {QStringLiteral("acc/hidden"), QStringLiteral("acc/work")};
    EXPECT_TRUE(fetch(hiding).isEmpty());
}

TEST_F(EventKitMeetRepositoryImplTest, OccurrencesOfASeriesHaveTheirOwnIdsAndShareTheOriginalIdentifier)
{
    // Of a series that repeats every Wednesday from 1 July, only 15 and 22 July fall inside the
    // window.
    writeEvent("acc/work", "weekly.ics",
               "UID:w\r\nSUMMARY:Weekly\r\nDTSTART;TZID=Europe/Madrid:20260701T090000\r\nDURATION:PT30M\r\n"
               "RRULE:FREQ=WEEKLY;BYDAY=WE\r\n");
    const auto meets = fetch();
    ASSERT_EQ(meets.size(), 2);
    // Each occurrence's id is built from the file path and that occurrence's own start, so the two
    // ids differ while metOriginalIdentifier is the path for both.
    EXPECT_NE(meets[0].metId, meets[1].metId);
    EXPECT_EQ(meets[0].metOriginalIdentifier, "acc/work/weekly.ics");
    EXPECT_EQ(meets[1].metOriginalIdentifier, "acc/work/weekly.ics");
    EXPECT_EQ(meets[0].metRecurrenceFrequency, MeetRecurrenceFrequency::weekly);
    // Wednesday is weekday 4.
    EXPECT_EQ(meets[0].metRecurringWeekdays, QSet<qint64>({4}));
    // The same occurrence keeps its id on the next load.
    EXPECT_EQ(fetch()[1].metId, meets[1].metId);
}

TEST_F(EventKitMeetRepositoryImplTest, CreateWritesANewEventIntoTheChosenCalendar)
{
    QDir().mkpath(root() + "/acc/home");
    // 08:00 UTC on 12 July 2026 is 10:00 in Madrid on a Sunday, so the weekly choice without days
    // is written as BYDAY=SU, with the start stored in Madrid local time.
    const MeetEntity draft{.metName = "Dentist", .metDate = at("2026-07-12T08:00:00Z"), .metDescription = "Bring card",
                           .metDuration = 2700, .metRecurrenceFrequency = MeetRecurrenceFrequency::weekly};
    EventKitMeetRepositoryImpl::Options toWork;
    toWork.defaultCalendarIdentifier = QStringLiteral("acc/work");
    auto created = repository(toWork).create(draft);
    ASSERT_TRUE(created.ok());
    const MeetEntity &meet = created.value();
    ASSERT_EQ(files().size(), 1);
    // The store chooses the new file's name, so the test reads it back from the folder.
    EXPECT_EQ(meet.metOriginalIdentifier, "acc/work/" + files()[0]);
    EXPECT_EQ(meet.metCalendarIdentifier, "acc/work");
    // The created meeting gets a new id rather than the draft's, while its returned weekdays stay
    // as the draft gave them (empty) and not the Sunday written into the rule.
    EXPECT_NE(meet.metId, draft.metId);
    EXPECT_EQ(meet.metRecurringWeekdays, QSet<qint64>());
    const QByteArray text = tollis::test::readFile(root() + "/acc/work/" + files()[0]);
    EXPECT_TRUE(text.contains("RRULE:FREQ=WEEKLY;BYDAY=SU")) << text.constData();
    EXPECT_TRUE(text.contains("DTSTART;TZID=Europe/Madrid:20260712T100000"));

    const auto read = fetch();
    ASSERT_EQ(read.size(), 2); // 12 and 19 July
    // The returned id equals the one a later load computes, so a meeting that was created and then
    // fetched is recognised as the same meeting.
    EXPECT_EQ(read[0].metId, meet.metId);
    EXPECT_EQ(read[0].metDescription, "Bring card");
    EXPECT_EQ(read[0].metDuration, 2700.0);

    // A default calendar that no longer exists: the store's first calendar.
    EventKitMeetRepositoryImpl::Options gone;
    gone.defaultCalendarIdentifier = QStringLiteral("acc/removed");
    ASSERT_TRUE(repository(gone).create(draft).ok());
    // The event lands in acc/home, the other calendar folder of this test.
    EXPECT_EQ(files(QStringLiteral("acc/home")).size(), 1);
}

TEST_F(EventKitMeetRepositoryImplTest, CreateWithoutAnyCalendarFails)
{
    QDir(root() + "/acc/work").removeRecursively();
    // With the only calendar folder removed there is no calendar to fall back to; the error
    // message is a translation key rather than display text.
    const auto result = repository().create(MeetEntity{.metName = "x", .metDate = at("2026-07-12T08:00:00Z"), .metDuration = 60});
    ASSERT_FALSE(result.ok());
    ASSERT_NE(repositoryError(result.error()), nullptr);
    EXPECT_EQ(repositoryError(result.error())->kind, EventKitMeetRepositoryError::Kind::saveFailed);
    EXPECT_EQ(repositoryError(result.error())->message, "eventkit-meet-no-default-calendar");
}

TEST_F(EventKitMeetRepositoryImplTest, EditingOneOccurrenceKeepsTheSeriesAndItsOwnRule)
{
    // Every second day at 09:00 Madrid, ending in August: the repeat choice reads it as "daily".
    const QByteArray rule = "RRULE:FREQ=DAILY;UNTIL=20260815T000000Z;INTERVAL=2";
    // Starts 11 July at 09:00 Madrid (07:00 UTC) and repeats every second day, so the second
    // occurrence is on 13 July.
    writeEvent("acc/work", "s.ics",
               "UID:s\r\nSUMMARY:Sync\r\nDTSTART;TZID=Europe/Madrid:20260711T090000\r\nDURATION:PT1H\r\n" + rule + "\r\n");
    auto meets = fetch();
    ASSERT_EQ(names(meets).mid(0, 3), QStringList({"Sync@2026-07-11T07:00:00Z", "Sync@2026-07-13T07:00:00Z",
                                                    "Sync@2026-07-15T07:00:00Z"}));
    MeetEntity second = meets[1];
    EXPECT_EQ(second.metRecurrenceFrequency, MeetRecurrenceFrequency::daily);
    second.metName = "Sync (moved)";
    // Only this occurrence moves, to 09:00 UTC, and the new name applies to it alone.
    second.metDate = at("2026-07-13T09:00:00Z");
    auto updated = repository().update(second);
    ASSERT_TRUE(updated.ok());
    EXPECT_EQ(updated.value().metName, "Sync (moved)");

    // The series rule is still in the file word for word, and the neighbouring occurrences keep
    // their name and time.
    EXPECT_TRUE(tollis::test::readFile(root() + "/acc/work/s.ics").contains(rule)) << tollis::test::readFile(root() + "/acc/work/s.ics").constData();
    EXPECT_EQ(names(fetch()).mid(0, 3), QStringList({"Sync@2026-07-11T07:00:00Z", "Sync (moved)@2026-07-13T09:00:00Z",
                                                      "Sync@2026-07-15T07:00:00Z"}));

    // A yearly event reads as not repeating; saving it with that choice keeps it yearly.
    writeEvent("acc/work", "y.ics", "UID:y\r\nSUMMARY:Anniversary\r\nDTSTART:20200712T100000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=YEARLY\r\n");
    MeetEntity yearly;
    // The yearly event is found by its file path, because its place in the list depends on the
    // other files.
    for (const MeetEntity &m : fetch()) {
        if (m.metOriginalIdentifier == QStringLiteral("acc/work/y.ics"))
            yearly = m;
    }
    ASSERT_EQ(yearly.metRecurrenceFrequency, MeetRecurrenceFrequency::none);
    yearly.metName = "Anniversary!";
    // Saving with the none choice leaves in place a rule that the repeat choice cannot show.
    ASSERT_TRUE(repository().update(yearly).ok());
    EXPECT_TRUE(tollis::test::readFile(root() + "/acc/work/y.ics").contains("RRULE:FREQ=YEARLY"));
}

TEST_F(EventKitMeetRepositoryImplTest, AMovedOccurrenceNeverChangesTheOccurrenceItLandsOn)
{
    // Starts 10 July at 09:00 Madrid, so fetch()[1] is the 11 July occurrence at 07:00 UTC.
    writeEvent("acc/work", "d.ics",
               "UID:d\r\nSUMMARY:Daily\r\nDTSTART;TZID=Europe/Madrid:20260710T090000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY\r\n");
    // Move the 11 July occurrence onto the start of the 12 July one.
    MeetEntity eleventh = fetch()[1];
    ASSERT_EQ(eleventh.metDate, at("2026-07-11T07:00:00Z"));
    eleventh.metName = "Moved";
    eleventh.metDate = at("2026-07-12T07:00:00Z");
    ASSERT_TRUE(repository().update(eleventh).ok());

    const QStringList after = names(fetch()).mid(0, 3);
    // The series' own 12 July occurrence stays, and the moved one sits beside it at the same start
    // instead of replacing it.
    EXPECT_EQ(after, QStringList({"Daily@2026-07-10T07:00:00Z", "Daily@2026-07-12T07:00:00Z", "Moved@2026-07-12T07:00:00Z"}));
}

TEST_F(EventKitMeetRepositoryImplTest, AChangedRepeatChoiceChangesTheSeries)
{
    writeEvent("acc/work", "d.ics",
               "UID:d\r\nSUMMARY:Daily\r\nDTSTART;TZID=Europe/Madrid:20260710T090000\r\nDURATION:PT1H\r\n"
               "RRULE:FREQ=DAILY;INTERVAL=3\r\n");
    // A series that repeats every third day from 10 July; its first occurrence is saved with a new
    // repeat choice, which rewrites the series' rule.
    MeetEntity first = fetch()[0];
    first.metRecurrenceFrequency = MeetRecurrenceFrequency::weekly;
    first.metRecurringWeekdays = {6}; // Fridays, as 10 July 2026 is
    ASSERT_TRUE(repository().update(first).ok());
    EXPECT_EQ(files().size(), 1);
    const QByteArray text = tollis::test::readFile(root() + "/acc/work/d.ics");
    EXPECT_TRUE(text.contains("RRULE:FREQ=WEEKLY;BYDAY=FR")) << text.constData();
    // The new rule is written from the choice alone, so the old interval is dropped rather than
    // carried over.
    EXPECT_FALSE(text.contains("INTERVAL=3"));
    // 10 July at 07:00 UTC is earlier than the fixed clock but still inside the window, and weekly
    // Fridays give 10, 17 and 24 July.
    EXPECT_EQ(names(fetch()), QStringList({"Daily@2026-07-10T07:00:00Z", "Daily@2026-07-17T07:00:00Z",
                                            "Daily@2026-07-24T07:00:00Z"}));

    // Choosing "none" makes it a single event.
    first = fetch()[0];
    first.metRecurrenceFrequency = MeetRecurrenceFrequency::none;
    first.metRecurringWeekdays = {};
    ASSERT_TRUE(repository().update(first).ok());
    EXPECT_FALSE(tollis::test::readFile(root() + "/acc/work/d.ics").contains("RRULE:FREQ=WEEKLY"));
    // With the weekly rule gone the event loads once.
    EXPECT_EQ(fetch().size(), 1);
}

TEST_F(EventKitMeetRepositoryImplTest, DeleteRemovesASingleEventOrTheWholeSeries)
{
    writeEvent("acc/work", "single.ics", "UID:1\r\nSUMMARY:One\r\nDTSTART:20260711T100000Z\r\nDURATION:PT1H\r\n");
    writeEvent("acc/work", "weekly.ics",
               "UID:2\r\nSUMMARY:Weekly\r\nDTSTART:20260701T100000Z\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\n");
    auto meets = fetch();
    // The series started on 1 July, so 15 and 22 July are its occurrences in the window, and
    // meets[2] is the later one.
    ASSERT_EQ(names(meets), QStringList({"One@2026-07-11T10:00:00Z", "Weekly@2026-07-15T10:00:00Z",
                                          "Weekly@2026-07-22T10:00:00Z"}));
    ASSERT_TRUE(repository().delete_(meets[0]).ok());
    EXPECT_EQ(files(), QStringList({"weekly.ics"}));
    // The third occurrence of the series: the series goes.
    ASSERT_TRUE(repository().delete_(meets[2]).ok());
    EXPECT_TRUE(files().isEmpty());
    // Deleting the single event a second time fails as not found, because its file is already
    // gone.
    const auto again = repository().delete_(meets[0]);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(repositoryError(again.error())->kind, EventKitMeetRepositoryError::Kind::eventNotFound);
}

TEST_F(EventKitMeetRepositoryImplTest, HiddenCalendarsAreLeftOutOfReadsButStillChangedByWrites)
{
    writeEvent("acc/hidden", "h.ics", "UID:h\r\nSUMMARY:Hidden\r\nDTSTART:20260711T100000Z\r\nDURATION:PT1H\r\n");
    // Without hiding options the event in acc/hidden is read, which gives a meeting to edit.
    const MeetEntity meet = fetch()[0];
    EventKitMeetRepositoryImpl::Options hiding;
    hiding.hiddenCalendarIdentifiers = {QStringLiteral("acc/hidden")};
    EXPECT_TRUE(fetch(hiding).isEmpty());
    MeetEntity renamed = meet;
    renamed.metName = "Renamed";
    // Writes reach an event in a hidden calendar, so both the rename and the delete change
    // acc/hidden.
    ASSERT_TRUE(repository(hiding).update(renamed).ok());
    EXPECT_TRUE(tollis::test::readFile(root() + "/acc/hidden/h.ics").contains("SUMMARY:Renamed"));
    ASSERT_TRUE(repository(hiding).delete_(renamed).ok());
    EXPECT_TRUE(files(QStringLiteral("acc/hidden")).isEmpty());
}

TEST_F(EventKitMeetRepositoryImplTest, DayLoadThroughTheUseCases)
{
    // The all-day event on 13 July starts at local midnight, which is 22:00 UTC on 12 July. An
    // event starting at 23:30 on 13 July counts for that day, while one starting on 12 July and
    // running past midnight is not listed.
    writeEvent("acc/work", "allday.ics", "UID:a\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20260713\r\nDTEND;VALUE=DATE:20260714\r\n");
    writeEvent("acc/work", "late.ics", "UID:l\r\nSUMMARY:Late\r\nDTSTART;TZID=Europe/Madrid:20260713T233000\r\nDURATION:PT1H\r\n");
    writeEvent("acc/work", "prev.ics", "UID:p\r\nSUMMARY:Overnight\r\nDTSTART;TZID=Europe/Madrid:20260712T230000\r\nDURATION:PT2H\r\n");
    // The use-case layer gets the repository and the zone, and asks for the day that contains noon
    // on 13 July in Madrid.
    auto repo = std::make_shared<EventKitMeetRepositoryImpl>(repository());
    const MeetingsApplication application(repo, zone);
    const auto day = application.fetchDailyMeets(QDateTime(QDate(2026, 7, 13), QTime(12, 0), zone));
    ASSERT_TRUE(day.ok());
    EXPECT_EQ(names(day.value()), QStringList({"Holiday@2026-07-12T22:00:00Z", "Late@2026-07-13T21:30:00Z"}));
    // A date-only event is marked all-day.
    EXPECT_TRUE(day.value()[0].metIsAllDay);
}

// The meetings of a window are kept between loads only while the folder is
// unchanged: a file another program changes, adds or removes shows in the
// very next load of the same window, through a new repository as the
// screens make them.
TEST_F(EventKitMeetRepositoryImplTest, ARepeatedLoadSeesEveryChangeOfTheFolder)
{
    writeEvent("acc/work", "a.ics", "UID:a\r\nSUMMARY:Standup\r\nDTSTART:20260711T080000Z\r\nDURATION:PT15M\r\n");
    EXPECT_EQ(names(fetch()), QStringList({"Standup@2026-07-11T08:00:00Z"}));
    EXPECT_EQ(names(fetch()), QStringList({"Standup@2026-07-11T08:00:00Z"}));

    // Replaced the way synchronisers write: a new file renamed over the old one.
    const QString path = root() + "/acc/work/a.ics";
    QByteArray text = tollis::test::readFile(path);
    text.replace("Standup", "Planned");
    ASSERT_TRUE(tollis::test::writeFile(path + ".part", text));
    // QFile::rename does not overwrite an existing file, so the fallback removes the old file
    // first; either way the folder ends with a single changed a.ics.
    ASSERT_TRUE(QFile::rename(path + ".part", path) || (QFile::remove(path) && QFile::rename(path + ".part", path)));
    // The changed content shows at once, although the file name stayed the same.
    EXPECT_EQ(names(fetch()), QStringList({"Planned@2026-07-11T08:00:00Z"}));

    // A calendar folder made after earlier loads is read as well.
    writeEvent("acc/other", "b.ics", "UID:b\r\nSUMMARY:Review\r\nDTSTART:20260712T080000Z\r\nDURATION:PT15M\r\n");
    EXPECT_EQ(names(fetch()), QStringList({"Planned@2026-07-11T08:00:00Z", "Review@2026-07-12T08:00:00Z"}));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(names(fetch()), QStringList({"Review@2026-07-12T08:00:00Z"}));
    // Another window, or other calendars, are never answered from what was kept.
    EventKitMeetRepositoryImpl::Options hiding;
    hiding.hiddenCalendarIdentifiers = {QStringLiteral("acc/other")};
    EXPECT_TRUE(fetch(hiding).isEmpty());
    // A one-day window from the fixed clock ends before the 12 July review, so nothing comes back
    // even though a wider window was loaded just before.
    hiding.daysAhead = 1;
    hiding.hiddenCalendarIdentifiers.clear();
    EXPECT_TRUE(fetch(hiding).isEmpty());
}
