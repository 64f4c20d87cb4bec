/*
 * Checks how calendar-store events become meetings and how meeting repeat choices become
 * recurrence rules on those events. stableIdText names an occurrence by its event identifier and
 * its start time, and stableId passes that text to StableIdentifier, so a meeting's id follows the
 * single occurrence rather than the series. applyRecurrence writes a rule in a given time zone,
 * and recurrenceInfo reads it back as the frequency and weekday set a meeting can express; the
 * tests use the two as a round trip. The last case builds accounts and calendars from a real
 * calendar folder through LiveEventKitStore.
 */
#include "CalendarStore/CalendarStore.h"
#include "EventKitMeetMapper.h"
#include "EventKitSourceTypeEnum.h"
#include "LiveEventKitStore.h"
#include "MeetSystemDesignEnum.h"
#include "StableIdentifier.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tollis::meetings;
using tollis::platform::CalendarEvent;
using tollis::platform::CalendarInfo;
using tollis::platform::RecurrenceRule;

namespace {

// An event saved in calendar acc/cal that starts at the given milliseconds since the epoch in UTC
// and lasts 1800 seconds; its calendar has a colour so that the colour fallback can be tested by
// clearing it.
CalendarEvent eventAt(qint64 msecs)
{
    CalendarEvent event;
    event.eventIdentifier = QStringLiteral("acc/cal/e.ics");
    event.calendarItemIdentifier = QStringLiteral("uid-1");
    event.startDate = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    event.endDate = event.startDate.addSecs(1800);
    event.calendar = CalendarInfo{QStringLiteral("acc/cal"), QStringLiteral("Work"), QStringLiteral("acc"),
                                  QStringLiteral("#336699")};
    return event;
}

} // namespace

TEST(EventKitMeetMapper, StableIdentifierTextNamesTheEventAndItsStart)
{
    struct Case
    {
        qint64 msecs;
        const char *text;
    };
    // Start seconds are written with one decimal place: 1718000000500 ms gives 1718000000.5, and a
    // start before the epoch keeps its minus sign.
    for (const Case &c : {Case{1718000000000, "acc/cal/e.ics|1718000000.0"}, Case{1718000000500, "acc/cal/e.ics|1718000000.5"},
                          Case{-86400000, "acc/cal/e.ics|-86400.0"}}) {
        SCOPED_TRACE(c.text);
        const CalendarEvent event = eventAt(c.msecs);
        EXPECT_EQ(EventKitMeetMapper::stableIdText(event), QString::fromLatin1(c.text));
        EXPECT_EQ(EventKitMeetMapper::stableId(event), StableIdentifier::uuid(QString::fromLatin1(c.text)));
    }
    // With no event identifier, the calendar item identifier names the event, both in the id text
    // and in metOriginalIdentifier.
    CalendarEvent unsaved = eventAt(1718000000000);
    unsaved.eventIdentifier = QString();
    EXPECT_EQ(EventKitMeetMapper::stableIdText(unsaved), "uid-1|1718000000.0");
    EXPECT_EQ(EventKitMeetMapper::toMeetEntity(unsaved, MeetRecurrenceFrequency::none, {}).metOriginalIdentifier, "uid-1");
}

TEST(EventKitMeetMapper, EventBecomesAMeeting)
{
    CalendarEvent event = eventAt(1718000000000);
    event.title = QStringLiteral("Planning");
    event.location = QStringLiteral("Room 4");
    event.url = QUrl(QStringLiteral("https://meet.example.org/x"));
    // The frequency and weekdays are passed in rather than read from the event, so the meeting
    // carries exactly what the caller gives; the duration is end minus start in seconds.
    const MeetEntity meet = EventKitMeetMapper::toMeetEntity(event, MeetRecurrenceFrequency::weekly, {2, 4});
    EXPECT_EQ(meet.metId, EventKitMeetMapper::stableId(event));
    EXPECT_EQ(meet.metName, "Planning");
    EXPECT_EQ(meet.metDate, event.startDate);
    EXPECT_EQ(meet.metDescription, "");
    EXPECT_EQ(meet.metDuration, 1800.0);
    EXPECT_EQ(meet.metColor.hexValue, "#336699");
    EXPECT_EQ(meet.metLocation, "Room 4");
    EXPECT_EQ(meet.metUrl, QUrl(QStringLiteral("https://meet.example.org/x")));
    EXPECT_EQ(meet.metCalendarName, "Work");
    EXPECT_EQ(meet.metCalendarIdentifier, "acc/cal");
    EXPECT_EQ(meet.metRecurrenceFrequency, MeetRecurrenceFrequency::weekly);
    EXPECT_EQ(meet.metRecurringWeekdays, QSet<qint64>({2, 4}));
    EXPECT_EQ(meet.metOriginalIdentifier, "acc/cal/e.ics");
    EXPECT_EQ(meet.metSource, MeetSource::eventKit);

    // No title: the untitled text (its key while no translation is loaded); an empty title stays empty.
    event.title.reset();
    EXPECT_EQ(EventKitMeetMapper::toMeetEntity(event, {}, {}).metName, "eventkit-meet-untitled");
    event.title = QString();
    EXPECT_EQ(EventKitMeetMapper::toMeetEntity(event, {}, {}).metName, "");
    // A calendar without a colour gives the default meeting colour.
    event.calendar->color.clear();
    EXPECT_EQ(EventKitMeetMapper::toMeetEntity(event, {}, {}).metColor.hexValue, MeetSystemDesignEnum::defaultColorHex());
}

TEST(EventKitMeetMapper, RepeatChoicesWriteRulesThatReadBackTheSame)
{
    // 31 July 2026 is a Friday (weekday 6).
    const QTimeZone zone("Europe/Madrid");
    // 09:00 Madrid summer time is 07:00 UTC. Events are built from this UTC instant, and the zone
    // passed to applyRecurrence decides the local weekday and the day of the month.
    const QDateTime friday31 = QDateTime(QDate(2026, 7, 31), QTime(9, 0), zone).toUTC();
    struct Case
    {
        const char *name;
        MeetRecurrenceFrequency frequency;
        QSet<qint64> weekdays;
        const char *rule;
        MeetRecurrenceFrequency readFrequency;
        QSet<qint64> readWeekdays;
    };
    // A weekly choice without days takes its weekday from the start in the zone (Friday, so FR,
    // read back as 6), and monthly takes the day of the month (31); daily and monthly read back
    // with no weekdays.
    const Case cases[] = {
        {"daily", MeetRecurrenceFrequency::daily, {}, "FREQ=DAILY", MeetRecurrenceFrequency::daily, {}},
        {"weekly on Monday and Wednesday", MeetRecurrenceFrequency::weekly, {2, 4}, "FREQ=WEEKLY;BYDAY=MO,WE",
         MeetRecurrenceFrequency::weekly, {2, 4}},
        {"weekly without days", MeetRecurrenceFrequency::weekly, {}, "FREQ=WEEKLY;BYDAY=FR",
         MeetRecurrenceFrequency::weekly, {6}},
        {"monthly", MeetRecurrenceFrequency::monthly, {}, "FREQ=MONTHLY;BYMONTHDAY=31", MeetRecurrenceFrequency::monthly, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CalendarEvent event = eventAt(friday31.toMSecsSinceEpoch());
        EventKitMeetMapper::applyRecurrence(c.frequency, c.weekdays, event, zone);
        ASSERT_EQ(event.recurrenceRules.size(), 1u);
        EXPECT_EQ(event.recurrenceRules[0].text(), QString::fromLatin1(c.rule));
        const auto info = EventKitMeetMapper::recurrenceInfo(event);
        EXPECT_EQ(info.frequency, c.readFrequency);
        EXPECT_EQ(info.weekdays, c.readWeekdays);
    }

    CalendarEvent repeating = eventAt(friday31.toMSecsSinceEpoch());
    repeating.recurrenceRules = {*RecurrenceRule::fromText(QStringLiteral("FREQ=DAILY;INTERVAL=2"))};
    // Choosing no repeat on an event that already repeats leaves its rule in place, so the
    // every-second-day rule still reads as daily.
    EventKitMeetMapper::applyRecurrence(MeetRecurrenceFrequency::none, {}, repeating, zone);
    ASSERT_EQ(repeating.recurrenceRules.size(), 1u);
    EXPECT_EQ(EventKitMeetMapper::recurrenceInfo(repeating).frequency, MeetRecurrenceFrequency::daily);
    repeating.recurrenceRules = {*RecurrenceRule::fromText(QStringLiteral("FREQ=YEARLY"))};
    // A yearly rule has no matching choice and reads as a default-constructed info.
    EXPECT_EQ(EventKitMeetMapper::recurrenceInfo(repeating), EventKitMeetMapper::RecurrenceInfo{});
    repeating.recurrenceRules = {*RecurrenceRule::fromText(QStringLiteral("FREQ=MONTHLY;BYDAY=1MO"))};
    // A monthly rule that names a weekday by its position gives no weekday set.
    EXPECT_EQ(EventKitMeetMapper::recurrenceInfo(repeating).weekdays, QSet<qint64>());
}

TEST(EventKitMeetMapper, AccountListHasEverySourceWithItsCalendars)
{
    // Each top-level folder under the calendar home becomes an account and each folder inside it
    // becomes a calendar, whose colour is read from a file named color; the trailing line break
    // written here must not reach the colour value.
    const QString root = tollis::test::calendarHome();
    QDir().mkpath(root + "/empty-account");
    QDir().mkpath(root + "/work/team");
    QFile color(root + "/work/team/color");
    ASSERT_TRUE(color.open(QIODevice::WriteOnly));
    color.write("#FF7F00\n");
    color.close();

    LiveEventKitStore store(std::make_shared<tollis::platform::CalendarStore>());
    const auto accounts = EventKitMeetMapper::buildAccountCalendars(store.sources());
    // An account folder with no calendars is still listed, and the expected order puts
    // empty-account first.
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts[0].eacId, "empty-account");
    EXPECT_TRUE(accounts[0].eacCalendars.isEmpty());
    EXPECT_EQ(accounts[1].eacAccountTitle, "work");
    EXPECT_EQ(accounts[1].eacAccountType, "Local");
    ASSERT_EQ(accounts[1].eacCalendars.size(), 1);
    // A calendar's id is its path below the home, and its title is the last folder name.
    EXPECT_EQ(accounts[1].eacCalendars[0].eciId, "work/team");
    EXPECT_EQ(accounts[1].eacCalendars[0].eciTitle, "team");
    EXPECT_EQ(accounts[1].eacCalendars[0].eciColorHex, "#FF7F00");

    // Source-type labels are checked as fixed Spanish text.
    EXPECT_EQ(EventKitSourceTypeEnum::description(3), "iCloud");
    EXPECT_EQ(EventKitSourceTypeEnum::description(5), "Cumpleaños");
    EXPECT_EQ(EventKitSourceTypeEnum::description(7), "Desconocido");
}
