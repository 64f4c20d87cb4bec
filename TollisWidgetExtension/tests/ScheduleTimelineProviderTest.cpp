/*
 * Checks how the timeline provider and the widget controller turn a calendar folder into the entry
 * a schedule widget shows, with the clock pinned and the zone fixed to Berlin. The fixture enables
 * the calendar-folder account and makes two calendars. provider() and controller() build fresh
 * objects that take the zone and a clock returning the fixture's now field. So each case sets now,
 * writes events as iCalendar text and any stored offset or hidden calendars, and only then builds
 * and reads. Checks cover the shown date and offset, meeting names and their order, the ten-day
 * read window and the access flag.
 */
#include "ScheduleTimelineProvider.h"
#include "ScheduleWidgetController.h"
#include "ScheduleWidgetDayOffsetStore.h"

#include <AccountProviderEnum.h>
#include <CalendarFolders.h>
#include <EnabledCalendarAccountsStore.h>
#include <HiddenCalendarsStore.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <TestFiles.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

using tollis::calendarproviders::AccountProviderEnum;
using tollis::calendarproviders::EnabledCalendarAccountsStore;
using tollis::meetings::HiddenCalendarsStore;
using tollis::meetings::MeetEntity;
using namespace tollis::widget;

namespace {

// The process runs in Berlin (TZ is set for this test program), where
// summer time starts on 30 March 2025 at 02:00.
const QTimeZone berlin("Europe/Berlin");

QDateTime local(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, berlin);
}

QStringList namesOf(const QList<MeetEntity> &meetings)
{
    QStringList names;
    for (const MeetEntity &meeting : meetings)
        names << meeting.metName;
    return names;
}

// A calendar folder with two calendars and the application's files as it
// writes them when the calendar-folder account is enabled. Each case pins
// "now".
class ScheduleTimelineProviderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every expected local time below assumes Berlin rules, so the case stops here unless the
        // system zone is Berlin, matched either as a zone object or by its id.
        ASSERT_TRUE(QTimeZone::systemTimeZone() == berlin || QTimeZone::systemTimeZoneId() == "Europe/Berlin");
        // Enabling the eventKit account is what lets the provider read the calendar folder at all;
        // with no enabled account it reads nothing and asks for no access.
        ASSERT_TRUE(EnabledCalendarAccountsStore::save({AccountProviderEnum::eventKit}));
        work = tollis::test::makeCalendar(QStringLiteral("local/work"), QStringLiteral("Work"), QStringLiteral("#5CC2C6"));
        home = tollis::test::makeCalendar(QStringLiteral("local/home"), QStringLiteral("Home"), QStringLiteral("#FF9500"));
    }

    // An event from `start` (UTC, "20250314T090000Z") for `minutes`.
    static void event(const QString &calendar, const QString &name, const QByteArray &startUtc, int minutes = 30)
    {
        // The format only matches the literal 'Z', so the parsed value is not in UTC. The next
        // line rebuilds it from its date and time in UTC before adding the length, so
        // "20250314T090000Z" with 30 minutes gives DTEND "20250314T093000Z".
        const QDateTime start = QDateTime::fromString(QString::fromLatin1(startUtc), QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        const QDateTime end = QDateTime(start.date(), start.time(), QTimeZone::utc()).addSecs(minutes * 60);
        tollis::test::writeEvent(calendar, name,
                                 "UID:" + name.toUtf8() + "\nSUMMARY:" + name.toUtf8() + "\nDTSTART:" + startUtc
                                     + "\nDTEND:" + end.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1());
    }

    ScheduleTimelineProvider provider() const
    {
        // The clock lambda captures this and returns the field as it is when called, so a case may
        // change now after building; the provider must not outlive the fixture.
        return ScheduleTimelineProvider(ScheduleTimelineProvider::Options{berlin, [this] { return now; }});
    }

    ScheduleWidgetController controller() const
    {
        return ScheduleWidgetController(ScheduleWidgetController::Options{berlin, [this] { return now; }});
    }

    QString work;
    QString home;
    // 12:00 in Berlin on 14 March is 11:00 UTC, as winter time is one hour ahead.
    QDateTime now = local(QDate(2025, 3, 14), QTime(12, 0));
};

TEST_F(ScheduleTimelineProviderTest, AnOffsetOfThreeKeepsTheTimeOfDayAcrossTheClockChange)
{
    now = local(QDate(2025, 3, 28), QTime(10, 0)); // 09:00 UTC, winter time
    // 07:00 UTC on the 31st is 09:00 local, since summer time is two hours ahead.
    event(work, QStringLiteral("Planning"), "20250331T070000Z");  // 09:00 summer time on the 31st
    // 09:00 local on the 30th, one calendar day before the shown day, must stay out.
    event(work, QStringLiteral("Earlier day"), "20250330T070000Z");
    ASSERT_TRUE(ScheduleWidgetDayOffsetStore::save(3));

    const ScheduleTimelineProvider::Timeline timeline = provider().timeline();
    const ScheduleWidgetEntry &entry = timeline.entry;
    EXPECT_EQ(entry.dayOffset, 3);
    EXPECT_EQ(entry.date.toTimeZone(berlin).date(), QDate(2025, 3, 31));
    // 28 March plus three calendar days at the same wall-clock time gives 10:00 local on the 31st,
    // which is 08:00 UTC under summer time.
    EXPECT_EQ(entry.date.toTimeZone(berlin).time(), QTime(10, 0));
    // Three times 24 hours would have given 11:00 local.
    EXPECT_EQ(entry.date.toUTC(), QDateTime(QDate(2025, 3, 31), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(namesOf(entry.meetings), QStringList{QStringLiteral("Planning")});
    EXPECT_FALSE(entry.hasAccessError);
    // The next reload is asked for fifteen minutes after now.
    EXPECT_EQ(timeline.reloadDate, now.addSecs(15 * 60));
}

TEST_F(ScheduleTimelineProviderTest, TheReadWindowIsTenDaysEitherSideOfNowNotOfMidnight)
{
    // Now is 12:00 on 14 March (11:00 UTC).
    event(work, QStringLiteral("Ahead morning"), "20250324T080000Z");
    event(work, QStringLiteral("Ahead afternoon"), "20250324T140000Z");
    event(work, QStringLiteral("Back morning"), "20250304T080000Z");
    event(work, QStringLiteral("Back across now"), "20250304T103000Z", 60);
    event(work, QStringLiteral("Back afternoon"), "20250304T140000Z");
    event(work, QStringLiteral("Too far"), "20250325T080000Z");

    // Ten days from 11:00 UTC on 14 March reaches 11:00 UTC on 24 March, so "Ahead morning" (08:00
    // UTC) is in and "Ahead afternoon" is out. Going back, the bound is 11:00 UTC on 4 March:
    // "Back morning" is out, while "Back across now", 10:30 to 11:30, still counts because it ends
    // after the bound. At 11 days the 25th lies past the window, so even "Too far" is not read.
    struct Case { qint64 offset; QStringList expected; };
    const Case cases[] = {
        {10, {QStringLiteral("Ahead morning")}},
        {-10, {QStringLiteral("Back across now"), QStringLiteral("Back afternoon")}},
        {11, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.offset);
        const ScheduleWidgetMeetings read =
            controller().getTodaysMeetings(ScheduleTimelineProvider::displayDate(now, c.offset, berlin));
        EXPECT_EQ(namesOf(read.meetings), c.expected);
        EXPECT_FALSE(read.hasAccessError);
    }
}

TEST_F(ScheduleTimelineProviderTest, ADayHoldsWhatStartsOnItTimedAndAllDayInOrderOfStart)
{
    event(work, QStringLiteral("Late"), "20250314T160000Z");
    event(home, QStringLiteral("Early"), "20250314T070000Z");
    // It overlaps the 14th but starts on the 13th in local time, so it is left out.
    event(work, QStringLiteral("Last night"), "20250313T220000Z", 180); // 23:00 to 02:00 local
    tollis::test::writeEvent(home, QStringLiteral("holiday"),
                             "UID:holiday\nSUMMARY:Holiday\nDTSTART;VALUE=DATE:20250314\nDTEND;VALUE=DATE:20250315");
    // A file that does not parse is skipped; the calendar's other events are still returned.
    ASSERT_TRUE(tollis::test::writeFile(work + QStringLiteral("/broken.ics"), "BEGIN:VCALENDAR\r\nthis is not"));

    const ScheduleWidgetEntry entry = provider().snapshot();
    EXPECT_EQ(entry.dayOffset, 0);
    EXPECT_EQ(entry.date, now);
    EXPECT_EQ(namesOf(entry.meetings),
              (QStringList{QStringLiteral("Holiday"), QStringLiteral("Early"), QStringLiteral("Late")}));
    EXPECT_TRUE(entry.meetings.first().metIsAllDay);
}

TEST_F(ScheduleTimelineProviderTest, HiddenCalendarsAreReadAgainOnEveryRequest)
{
    event(work, QStringLiteral("Standup"), "20250314T080000Z");
    event(home, QStringLiteral("Dentist"), "20250314T150000Z");
    EXPECT_EQ(namesOf(provider().snapshot().meetings), (QStringList{QStringLiteral("Standup"), QStringLiteral("Dentist")}));

    // Calendars are hidden by identifier, and each snapshot reads the store again.
    ASSERT_TRUE(HiddenCalendarsStore::save({QStringLiteral("local/home")}));
    EXPECT_EQ(namesOf(provider().snapshot().meetings), QStringList{QStringLiteral("Standup")});

    ASSERT_TRUE(HiddenCalendarsStore::save({}));
    EXPECT_EQ(provider().snapshot().meetings.size(), 2);

    // A damaged file hides nothing.
    ASSERT_TRUE(tollis::test::writeFile(HiddenCalendarsStore::filePath(), "{\"local/home\""));
    EXPECT_EQ(provider().snapshot().meetings.size(), 2);
}

TEST_F(ScheduleTimelineProviderTest, WithoutAnEnabledCalendarAccountNothingElseIsRead)
{
    QDir(tollis::test::calendarHome()).removeRecursively();
    // An empty list, text that is not a list, and a list naming only another provider all count as
    // the calendar-folder account not being enabled.
    for (const QByteArray &contents : {QByteArray("[]"), QByteArray("garbage"), QByteArray("[\"google\"]")}) {
        SCOPED_TRACE(contents.constData());
        ASSERT_TRUE(tollis::test::writeFile(EnabledCalendarAccountsStore::fileURL(), contents));
        const ScheduleWidgetEntry entry = provider().snapshot();
        EXPECT_TRUE(entry.meetings.isEmpty());
        EXPECT_FALSE(entry.hasAccessError);
    }
    EnabledCalendarAccountsStore::clear();
    EXPECT_FALSE(provider().snapshot().hasAccessError);
    // No access was asked for: asking would have made the calendar folder.
    EXPECT_FALSE(QFileInfo::exists(tollis::test::calendarHome()));
}

TEST_F(ScheduleTimelineProviderTest, OnlyDeniedAccessSetsTheAccessFlag)
{
    // A calendar root that is a plain file cannot be used: access denied.
    QDir(tollis::test::calendarHome()).removeRecursively();
    ASSERT_TRUE(tollis::test::writeFile(tollis::test::calendarHome(), "not a folder"));
    const ScheduleWidgetEntry denied = provider().snapshot();
    EXPECT_TRUE(denied.meetings.isEmpty());
    // Only a denied access raises the flag; an empty day alone never does.
    EXPECT_TRUE(denied.hasAccessError);

    // Never decided: the access request makes the folder and the day is
    // empty, without the flag.
    QFile::remove(tollis::test::calendarHome());
    const ScheduleWidgetEntry granted = provider().snapshot();
    EXPECT_TRUE(granted.meetings.isEmpty());
    EXPECT_FALSE(granted.hasAccessError);
    // The access request itself made the folder.
    EXPECT_TRUE(QFileInfo(tollis::test::calendarHome()).isDir());
}

TEST_F(ScheduleTimelineProviderTest, StoredOffsetsOutsideTheBoundAreUsedAsRead)
{
    event(work, QStringLiteral("Today"), "20250314T080000Z");
    struct Case { QByteArray stored; qint64 offset; QDateTime date; };
    // 25 days from 12:00 on 14 March is 8 April, still 12:00 local across the clock change. Text
    // that is not a number reads as offset 0, and the largest 64-bit offset keeps its value but
    // shows now.
    const Case cases[] = {
        {"25", 25, local(QDate(2025, 4, 8), QTime(12, 0))},
        {"-10", -10, local(QDate(2025, 3, 4), QTime(12, 0))},
        {"abc", 0, now},
        // A day no calendar can compute: the entry shows now, with its offset.
        {"9223372036854775807", std::numeric_limits<qint64>::max(), now},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.constData());
        ASSERT_TRUE(tollis::test::writeFile(ScheduleWidgetDayOffsetStore::filePath(), c.stored));
        const ScheduleWidgetEntry entry = provider().snapshot();
        EXPECT_EQ(entry.dayOffset, c.offset);
        EXPECT_EQ(entry.date, c.date);
        // Only today's date finds today's meeting: days beyond ten are never read.
        EXPECT_EQ(entry.meetings.isEmpty(), c.date != now);
    }
}

TEST_F(ScheduleTimelineProviderTest, ThePlaceholderIsNowWithNothingRead)
{
    event(work, QStringLiteral("Standup"), "20250314T080000Z");
    ASSERT_TRUE(ScheduleWidgetDayOffsetStore::save(4));
    // The placeholder ignores the stored offset of 4 and reads no calendar, so the written event
    // does not appear.
    const ScheduleWidgetEntry entry = provider().placeholder();
    EXPECT_EQ(entry.date, now);
    EXPECT_TRUE(entry.meetings.isEmpty());
    EXPECT_FALSE(entry.hasAccessError);
    EXPECT_EQ(entry.dayOffset, 0);
}

} // namespace
