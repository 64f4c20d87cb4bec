/*
 * Tests the daily events screen model against a local calendar folder, a fake event backend and a
 * fake alarm engine. A day load merges calendar meetings (listed first, recoloured when made in
 * the app) with backend events for Google users, then filters the timed ones by the visible hours.
 * Creating, editing and deleting go through the model to the owning store, and alarms move only
 * once the change has succeeded. The window's ContentViewModel hands over pending dates and alarm
 * payloads either before the first load or immediately. The fixture routes the account wiring to
 * the fake backend with a chosen token, and shown() returns a model that has completed its first
 * load.
 */
#include "DailyEventsViewModel.h"

#include "AlarmEngineForTests.h"
#include "AppClock.h"
#include "AppCreatedEventsStore.h"
#include "CalendarFixtures.h"
#include "ContentViewModel.h"
#include "CreateEventController.h"
#include "EventBackendForTests.h"
#include "MeetAlarmUtil.h"
#include "QtPrinting.h"
#include "TaskAccountWiring.h"

#include "../../Events/tests/EventsTestSupport.h"

#include <EventKitMeetRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <MeetDomain.h>
#include <RemoteEventRepositoryImpl.h>
#include <UserDatabase.h>
#include <WidgetCenter/WidgetCenter.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::meetings::MeetEntity;
using tollis::meetings::MeetRecurrenceFrequency;
using tollis::meetings::MeetSource;
using tollis::test::waitUntil;

namespace {

// Wednesday 9 January 2030 (the tests run in UTC).
QDateTime at(int day, int hour, int minute = 0)
{
    // All times are UTC, so event files, the backend and the expected values agree without any
    // zone conversion.
    return QDateTime(QDate(2030, 1, day), QTime(hour, minute), QTimeZone::utc());
}

QByteArray icsTime(const QDateTime &moment)
{
    // Formats a moment in the UTC basic form used by iCalendar DTSTART/DTEND, e.g. 10:00 on 9
    // January 2030 becomes 20300109T100000Z.
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

// One event file in the calendar "local/work".
void writeMeeting(const QString &stem, const char *title, const QDateTime &start, int minutes = 30,
                  const QByteArray &extra = {})
{
    const QString folder = tollis::test::makeCalendar(QStringLiteral("local/work"), QStringLiteral("Work"),
                                                      QStringLiteral("#FF9500"));
    // extra is appended directly after the DTEND value, so any extra property must start with its
    // own newline, as the RRULE in the series test does.
    tollis::test::writeEvent(folder, stem,
                             "UID:" + stem.toLatin1() + "\nSUMMARY:" + QByteArray(title) + "\nDTSTART:" + icsTime(start)
                                 + "\nDTEND:" + icsTime(start.addSecs(minutes * 60)) + extra);
}

QString originalIdentifier(const QString &stem)
{
    // Builds the same identifier the calendar store gives a file written by writeMeeting, so tests
    // can mark it in AppCreatedEventsStore or look up its occurrences.
    return QStringLiteral("local/work/") + stem + QStringLiteral(".ics");
}

QStringList names(const QList<MeetEntity> &meets)
{
    QStringList list;
    for (const MeetEntity &meet : meets)
        list.append(meet.metName);
    return list;
}

// Returns the first meeting with that name, so days with duplicate names need a different lookup.
std::optional<MeetEntity> named(const QList<MeetEntity> &meets, const QString &name)
{
    for (const MeetEntity &meet : meets) {
        if (meet.metName == name)
            return meet;
    }
    return std::nullopt;
}

class FixedToken final : public tollis::networking::AuthTokenProvider
{
public:
    explicit FixedToken(std::optional<QString> token)
        : m_token(std::move(token))
    {
    }
    // Ignores the stop token and always returns the token it was built with; a nullopt token makes
    // the backend calls run with no token at all.
    std::optional<QString> currentIDToken(std::stop_token) override { return m_token; }

private:
    std::optional<QString> m_token;
};

QByteArray widgetRequest()
{
    QFile file(tollis::platform::WidgetCenter::reloadRequestPath());
    // An unreadable or missing request file reads as empty, so "before" and "after" comparisons
    // still work when no reload has been requested yet.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

EventFormValues form(const char *title, const QDateTime &start, const QDateTime &end,
                     MeetRecurrenceFrequency frequency = MeetRecurrenceFrequency::none, QSet<qint64> weekdays = {})
{
    // The second field is left empty and the weekday set is moved in, so the form carries only a
    // title, a time range and a repeat.
    return EventFormValues{QString::fromUtf8(title), QString(), start, end, frequency, std::move(weekdays)};
}

using EventBackendForTests = tollis::test::EventBackendForTests;

class DailyEventsViewModelTest : public testing::Test
{
protected:
    // Every test starts with the backend's own valid token; tests that need a missing token call
    // useToken again.
    void SetUp() override { useToken(QString::fromStdString(backend.token())); }

    void useToken(std::optional<QString> token)
    {
        // The previous override is dropped before the new one is installed, so later loads use the
        // new seams: the fake backend's URL, a fixed token and no network logging.
        wiring.reset();
        TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
        seams.apiBaseURL = [url = backend.baseURL()] { return url; };
        seams.makeTokenProvider = [token] { return std::make_shared<FixedToken>(token); };
        seams.networkLogging = false;
        wiring.emplace(std::move(seams));
    }

    static void signIn(bool google)
    {
        tollis::login::UserEntity user;
        user.usrFirstName = QStringLiteral("Ana");
        user.usrIsGoogleAccount = google;
        // The user is saved through the real user database, so the model reads it the same way it
        // would read a signed-in user.
        ASSERT_TRUE(tollis::login::UserDatabase().save(user).result);
    }

    // A screen on `day` after its first load.
    std::unique_ptr<DailyEventsViewModel> shown(const QDateTime &day, DailyEventsViewModel::Seams seams = {})
    {
        // The seams are set before the date and before start(), so the first load already uses
        // them. waitFor blocks until that load completes.
        auto model = std::make_unique<DailyEventsViewModel>();
        model->setSeams(std::move(seams));
        model->selectDate(day);
        QCoro::waitFor(model->start());
        return model;
    }

    // A calendar account, and the registry opened while the keyring is
    // still reachable: the alarm engine's private bus has none.
    static DailyEventsViewModel::Seams registryBeforeTheAlarmBus()
    {
        tollis::test::registerCalendarAccount();
        const auto made = tollis::calendarproviders::CalendarProviderDatabase::make();
        EXPECT_TRUE(made.result) << qPrintable(made.failureText());
        // The lambda captures the result that was already made, so the model receives the database
        // opened here rather than opening it later, after the alarm engine exists.
        return DailyEventsViewModel::Seams{[made] { return made; }};
    }

    std::vector<EventBackendForTests::Seen> listRequests() const
    {
        std::vector<EventBackendForTests::Seen> lists;
        // Filters on GET so that day-list reads can be counted apart from the PUT and DELETE
        // changes.
        for (const auto &seen : backend.requests()) {
            if (seen.method == "GET")
                lists.push_back(seen);
        }
        return lists;
    }

    tollis::test::EventBackendForTests backend;
    std::optional<TaskAccountWiring::Override> wiring;
};

} // namespace

// ----- The day load -----

TEST_F(DailyEventsViewModelTest, theDayListsCalendarMeetingsFirstRecolouredAndOnlyTimesWithinTheVisibleHours)
{
    // Two events fall on the 10th and one is all-day, so the test covers the day filter, the
    // all-day split and the visible-hours filter together.
    tollis::test::registerCalendarAccount();
    signIn(true);
    writeMeeting(QStringLiteral("early"), "Early run", at(9, 4, 30), 90);
    writeMeeting(QStringLiteral("late-in"), "Late in", at(9, 20, 59));
    writeMeeting(QStringLiteral("late-out"), "Late out", at(9, 21, 0));
    writeMeeting(QStringLiteral("made-here"), "Made here", at(9, 9, 0));
    writeMeeting(QStringLiteral("standup"), "Standup", at(9, 10, 0));
    writeMeeting(QStringLiteral("other-day"), "Other day", at(10, 10, 0));
    tollis::test::writeEvent(tollis::test::makeCalendar(QStringLiteral("local/work")), QStringLiteral("holiday"),
                             "UID:holiday\nSUMMARY:Holiday\nDTSTART;VALUE=DATE:20300109\nDTEND;VALUE=DATE:20300110");
    AppCreatedEventsStore::insert(originalIdentifier(QStringLiteral("made-here")));
    backend.add("b-1", "Backend standup", at(9, 10, 0));
    backend.add("b-2", "Backend tomorrow", at(10, 10, 0));

    const auto model = shown(at(9, 12));
    ASSERT_TRUE(model->hasApplication());
    EXPECT_TRUE(model->user().usrIsGoogleAccount);
    // events() keeps every meeting of the day: calendar ones first in start order, starting with
    // the all-day holiday, then backend ones. The 10th's calendar and backend events are left out.
    EXPECT_EQ(names(model->events()), (QStringList{"Holiday", "Early run", "Made here", "Standup", "Late in",
                                                   "Late out", "Backend standup"}));
    EXPECT_EQ(names(model->allDayEvents()), QStringList{"Holiday"});
    // With the default 5 to 21 visible hours, the 04:30 run and the 21:00 meeting drop out while
    // 20:59 stays in.
    EXPECT_EQ(names(model->timedEvents()),
              (QStringList{"Made here", "Standup", "Backend standup", "Late in"}))
        << "04:30 starts before the hours, 21:00 is past them; equal starts keep calendar first";
    // The app-made meeting takes a colour of its own instead of its calendar's #FF9500, which the
    // plain Standup keeps.
    EXPECT_EQ(named(model->events(), "Made here")->metColor.hexValue, QStringLiteral("#5CC2C6"));
    EXPECT_EQ(named(model->events(), "Standup")->metColor.hexValue, QStringLiteral("#FF9500"));
    EXPECT_FALSE(model->isShowingPermissionDeniedAlert());
    ASSERT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(listRequests().front().path, "/v0/events");

    // The settings move the hours at once and reload nothing.
    QSignalSpy loads(model.get(), &DailyEventsViewModel::dayLoaded);
    // A separate visible-hours object writes the shared stored hours, and the model's timed list
    // follows without a dayLoaded signal.
    DailyEventsVisibleHours hours;
    hours.setStartHour(4);
    hours.setEndHour(22);
    EXPECT_EQ(names(model->timedEvents()),
              (QStringList{"Early run", "Made here", "Standup", "Backend standup", "Late in", "Late out"}));
    EXPECT_EQ(loads.count(), 0);
}

TEST_F(DailyEventsViewModelTest, accountsAccessAndBackendFailuresGiveThePartsTheyCan)
{
    // No calendar account: nothing asks for access (asking would make the
    // calendar folder), and a Google user sees the backend alone.
    signIn(true);
    backend.add("b-1", "Backend only", at(9, 10, 0));
    {
        const auto model = shown(at(9, 12));
        EXPECT_EQ(names(model->events()), QStringList{"Backend only"});
        // The calendar home not existing afterwards shows that no access request was made.
        EXPECT_FALSE(QFileInfo::exists(tollis::test::calendarHome()));
    }

    // Calendar meetings still show when the backend fails or has no token.
    tollis::test::registerCalendarAccount();
    writeMeeting(QStringLiteral("standup"), "Standup", at(9, 10, 0));
    // Status 500 makes the backend fail; the calendar half of the day still arrives.
    backend.forceStatus(500);
    EXPECT_EQ(names(shown(at(9, 12))->events()), QStringList{"Standup"});
    backend.forceStatus(0);
    useToken(std::nullopt);
    EXPECT_EQ(names(shown(at(9, 12))->events()), QStringList{"Standup"});
    useToken(QString::fromStdString(backend.token()));

    // The application's own calendar hidden: no request at all.
    const size_t before = backend.requests().size();
    // Hiding this calendar identifier stops the backend list, so the request count stays where it
    // was before this load.
    ASSERT_TRUE(tollis::meetings::HiddenCalendarsStore::save({QStringLiteral("tollis-native-calendar")}));
    EXPECT_EQ(names(shown(at(9, 12))->events()), QStringList{"Standup"});
    EXPECT_EQ(backend.requests().size(), before);
}

TEST_F(DailyEventsViewModelTest, refusedAccessEmptiesTheDayRaisesTheAlertAndSendsNothing)
{
    tollis::test::registerCalendarAccount();
    signIn(true);
    backend.add("b-1", "Backend", at(9, 10, 0));
    // The calendar root is a plain file: access refused.
    QDir().mkpath(QFileInfo(tollis::test::calendarHome()).path());
    // A plain file at the calendar root makes access fail. The refusal then blocks the backend
    // read too, so no request at all is made and the day is empty.
    ASSERT_TRUE(tollis::test::writeFile(tollis::test::calendarHome(), "not a folder"));

    const auto model = shown(at(9, 12));
    EXPECT_TRUE(model->events().isEmpty());
    EXPECT_TRUE(model->isShowingPermissionDeniedAlert());
    EXPECT_TRUE(backend.requests().empty());
    model->dismissPermissionAlert();
    // A refresh after the dismissal meets the same refusal and raises the alert again, so a
    // dismissal lasts only until the next load.
    QCoro::waitFor(model->refresh());
    EXPECT_TRUE(model->isShowingPermissionDeniedAlert()) << "every refusal raises it again";
}

TEST_F(DailyEventsViewModelTest, withoutARegistryOrAUserTheScreenStaysEmptyAndQuiet)
{
    signIn(true);
    backend.add("b-1", "Backend", at(9, 10, 0));
    DailyEventsViewModel::Seams seams;
    // A registry factory that fails leaves the model without an application: it loads nothing and
    // shows no alert.
    seams.makeRegistryDatabase = [] { return tollis::calendarproviders::ResultEntity::infrastructureFailure(QStringLiteral("no key")); };
    const auto model = shown(at(9, 12), seams);
    EXPECT_FALSE(model->hasApplication());
    EXPECT_TRUE(model->events().isEmpty());
    EXPECT_FALSE(model->isShowingPermissionDeniedAlert());
    // Without an application, selectDate still records the date but starts no load, so isLoading
    // stays false.
    model->selectDate(at(10, 12));
    EXPECT_EQ(model->selectedDate(), at(10, 12));
    EXPECT_FALSE(model->isLoading());
    EXPECT_TRUE(backend.requests().empty());

    // A stored user that does not decode reads as the empty user.
    tollis::platform::Defaults::standard().setString(tollis::login::UserDatabase::userDefaultsKey, QStringLiteral("{"));
    const auto noUser = shown(at(9, 12));
    EXPECT_FALSE(noUser->user().usrIsGoogleAccount);
    // The default user still carries a non-null id.
    EXPECT_EQ(QUuid::fromString(noUser->user().usrId).isNull(), false);
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(DailyEventsViewModelTest, daysFarFromTodayAreReadWhole)
{
    tollis::test::registerCalendarAccount();
    // The pinned clock places today on the 9th, so the 29th (twenty days ahead) and the date
    // eighty days back are far from today. Each one must still be read on its own and in full.
    const tollis::app::AppClock::Override clock(at(9, 12));
    writeMeeting(QStringLiteral("yesterday-early"), "Yesterday early", at(8, 6, 0));
    writeMeeting(QStringLiteral("later"), "Twenty days on", at(29, 9, 0));
    writeMeeting(QStringLiteral("before"), "Eighty days back", at(9, 9, 0).addDays(-80));
    const auto model = shown(at(8, 12));
    EXPECT_EQ(names(model->events()), QStringList{"Yesterday early"});
    model->selectDate(at(29, 8));
    ASSERT_TRUE(waitUntil([&] { return names(model->events()) == QStringList{"Twenty days on"}; }));
    model->selectDate(at(9, 8).addDays(-80));
    ASSERT_TRUE(waitUntil([&] { return names(model->events()) == QStringList{"Eighty days back"}; }));
}

TEST_F(DailyEventsViewModelTest, anAnswerHeldBackForAnEarlierDayIsDropped)
{
    signIn(true);
    backend.add("a", "Day A", at(9, 10));
    backend.add("b", "Day B", at(10, 10));
    const auto model = shown(at(9, 12));
    ASSERT_EQ(names(model->events()), QStringList{"Day A"});

    // Holding the next list keeps the 15:00 reload of the 9th waiting. Selecting the 10th
    // meanwhile sends a second load that finishes first.
    backend.holdNextList();
    model->selectDate(at(9, 15));
    ASSERT_TRUE(waitUntil([&] { return backend.isHolding(); }));
    model->selectDate(at(10, 12));
    ASSERT_TRUE(waitUntil([&] { return names(model->events()) == QStringList{"Day B"}; }));
    // When the held answer for the 9th finally arrives, it is older than the selected day and is
    // discarded, so the 10th's events stay on screen.
    backend.release();
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(names(model->events()), QStringList{"Day B"});
}

// ----- Event changes -----

TEST_F(DailyEventsViewModelTest, creatingStoresRecordsReloadsOnceThenAsksTheWidget)
{
    tollis::test::registerCalendarAccount();
    signIn(true);
    tollis::test::makeCalendar(QStringLiteral("local/work"));
    const auto model = shown(at(9, 8));
    const QByteArray before = widgetRequest();
    QList<QByteArray> requestAtLoad;
    // Each load records the widget request file as it stands at that moment, to show the order of
    // the reload and the widget request.
    QObject::connect(model.get(), &DailyEventsViewModel::dayLoaded, [&] { requestAtLoad.append(widgetRequest()); });

    // nullopt means success, and the create is followed by exactly one reload.
    EXPECT_EQ(QCoro::waitFor(model->createEvent(form("Review", at(9, 10), at(9, 10, 45)))), std::nullopt);
    ASSERT_EQ(requestAtLoad.size(), 1);
    EXPECT_EQ(requestAtLoad.front(), before) << "the widget is asked after the day was loaded";
    EXPECT_NE(widgetRequest(), before);
    const auto created = named(model->events(), "Review");
    ASSERT_TRUE(created);
    // A 10:00 to 10:45 form gives 2700 seconds.
    EXPECT_EQ(created->metDuration, 2700.0);
    EXPECT_TRUE(AppCreatedEventsStore::contains(created->metOriginalIdentifier));
    // Two GETs, one from the first load and one from the reload after the create. No request other
    // than GET is made, so the new event was written to the calendar and not sent to the backend.
    EXPECT_TRUE(listRequests().size() == 2u) << "a Google user's event still goes to the calendar";
    for (const auto &seen : backend.requests())
        EXPECT_EQ(seen.method, "GET");

    // Blank title: the generic text; nothing stored, loaded or asked.
    const QByteArray after = widgetRequest();
    const int files = QDir(tollis::test::calendarHome() + "/local/work").entryList({"*.ics"}).size();
    // An empty title fails validation before anything is written. The result is the generic text,
    // with no reload, no widget request and no new .ics file.
    EXPECT_EQ(QCoro::waitFor(model->createEvent(form("", at(9, 11), at(9, 12)))),
              qtTrId("create-event-generic-error"));
    EXPECT_EQ(requestAtLoad.size(), 1);
    EXPECT_EQ(widgetRequest(), after);
    EXPECT_EQ(QDir(tollis::test::calendarHome() + "/local/work").entryList({"*.ics"}).size(), files);
}

TEST_F(DailyEventsViewModelTest, everyFailureBecomesOneText)
{
    using tollis::meetings::EventKitMeetRepositoryError;
    using tollis::meetings::MeetError;
    tollis::test::LocaleAndTables language(QStringLiteral("en_US"));
    const QString generic = qtTrId("create-event-generic-error");
    const struct
    {
        MeetError error;
        QString text;
    } rows[] = {
        {tollis::meetings::MeetValidationError::invalidTitle, generic},
        {tollis::meetings::MeetValidationError::invalidTimeRange, generic},
        {EventKitMeetRepositoryError::accessDenied(), qtTrId("daily-events-permission-denied-message")},
        {EventKitMeetRepositoryError::eventNotFound(), generic},
        {EventKitMeetRepositoryError::saveFailed(QStringLiteral("Disk full")), QStringLiteral("Disk full")},
        {tollis::meetings::RemoteEventRepositoryError::endpointFailed(QStringLiteral("evento no encontrado")),
         QStringLiteral("evento no encontrado")},
        {std::string("anything else"), generic},
    };
    // Validation errors and a missing event collapse to the generic text. Access denied gets its
    // own message. A save failure or backend failure passes its own message through, and an error
    // of any other type also falls back to the generic text.
    for (const auto &row : rows)
        EXPECT_EQ(CreateEventController::errorMessage(row.error), row.text) << row.error.type().name();
    // Under en_US tables the id resolves to a real translation, so the comparisons above are not
    // just matching the raw id with itself.
    EXPECT_NE(generic, QStringLiteral("create-event-generic-error")) << "the key has a text";
}

TEST_F(DailyEventsViewModelTest, anEditMovesAnArmedAlarmOnlyAfterSuccessAndOnlyIntoTheFuture)
{
    const DailyEventsViewModel::Seams registry = registryBeforeTheAlarmBus();
    tollis::test::AlarmEngineForTests alarms;
    // Real time is used here because the alarm engine only arms moments in the future; 15:00
    // tomorrow always lies ahead.
    const QDateTime tomorrow = QDateTime::currentDateTimeUtc().addDays(1);
    const QDateTime fifteen(tomorrow.date(), QTime(15, 0), QTimeZone::utc());
    writeMeeting(QStringLiteral("sync"), "Sync", fifteen);
    AppCreatedEventsStore::insert(originalIdentifier(QStringLiteral("sync")));
    const auto model = shown(fifteen, registry);
    const auto meet = named(model->events(), "Sync");
    ASSERT_TRUE(meet);
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(*meet));

    // A failed edit (the event is gone from under it) keeps the alarm.
    MeetEntity missing = *meet;
    missing.metOriginalIdentifier = QStringLiteral("local/work/gone.ics");
    // The edit targets a file that does not exist, so the update fails with the generic text and
    // the original alarm is left alone.
    EXPECT_EQ(QCoro::waitFor(model->updateEvent(missing, form("Sync", fifteen.addSecs(3600), fifteen.addSecs(5400)))),
              qtTrId("create-event-generic-error"));
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSet(*meet));

    // 15:00 → 16:00: the old alarm goes, the stored meeting's is armed.
    EXPECT_EQ(QCoro::waitFor(model->updateEvent(*meet, form("Sync", fifteen.addSecs(3600), fifteen.addSecs(5400)))),
              std::nullopt);
    const auto moved = named(model->events(), "Sync");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->metDate, fifteen.addSecs(3600));
    // After the move the stored meeting has a new metId. The old alarm is cancelled and only the
    // new meeting's identifier is pending.
    EXPECT_NE(moved->metId, meet->metId);
    EXPECT_FALSE(MeetAlarmUtil::isAlarmSet(*meet));
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSet(*moved));
    EXPECT_EQ(alarms.pendingIdentifiers(), QStringList{MeetAlarmUtil::alarmIdentifier(*moved)});

    // Into the past: cancelled, none armed.
    const QDateTime past(QDate::currentDate().addDays(-1), QTime(15, 0), QTimeZone::utc());
    // Moving the meeting to yesterday cancels its alarm and arms nothing, leaving the engine with
    // no pending alarms.
    EXPECT_EQ(QCoro::waitFor(model->updateEvent(*moved, form("Sync", past, past.addSecs(1800)))), std::nullopt);
    EXPECT_FALSE(MeetAlarmUtil::isAlarmSet(*moved));
    EXPECT_TRUE(alarms.pendingIdentifiers().isEmpty());
}

TEST_F(DailyEventsViewModelTest, backendChangesGoToTheBackendWithTheMeetingsOwnFields)
{
    tollis::test::AlarmEngineForTests alarms;
    signIn(false);
    const QDateTime start = QDateTime::currentDateTimeUtc().addDays(2);
    backend.add("e-7", "Planning", start);
    backend.add("e-8", "Retro", start.addSecs(3600));
    const auto model = shown(start);
    // A non-Google user gets no backend load, so the backend meeting below is built by hand with
    // its backend id and source.
    EXPECT_TRUE(model->events().isEmpty()) << "not a Google user: no backend load";

    MeetEntity planning{.metName = QStringLiteral("Planning"),
                        .metDate = start,
                        .metDuration = 1800,
                        .metLocation = QStringLiteral("Room 4"),
                        .metOriginalIdentifier = QStringLiteral("e-7"),
                        .metSource = MeetSource::backend};
    // The update goes out as a PUT on the meeting's own backend id. The duration is sent in
    // minutes: 2700 seconds becomes 45.
    EXPECT_EQ(QCoro::waitFor(model->updateEvent(planning, form("Planning v2", start, start.addSecs(2700)))),
              std::nullopt);
    const auto put = backend.requests().back();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/v0/events/e-7");
    const auto body = nlohmann::json::parse(put.body);
    EXPECT_EQ(body.at("evtTitle"), "Planning v2");
    EXPECT_EQ(body.at("evtDurationMinutes"), 45);

    // A deletion the server does not know: its text, the alarm kept.
    MeetEntity unknown = planning;
    unknown.metId = QUuid::createUuid();
    unknown.metOriginalIdentifier = QStringLiteral("e-404");
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(unknown));
    // The fake backend does not know "e-404". Its error text reaches the delete message, and the
    // alarm set on that meeting stays armed.
    QCoro::waitFor(model->deleteEvent(unknown));
    EXPECT_TRUE(model->hasDeleteErrorMessage());
    EXPECT_EQ(model->deleteErrorMessageText(), QStringLiteral("evento no encontrado"));
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSet(unknown));
    model->dismissDeleteError();
    EXPECT_FALSE(model->hasDeleteErrorMessage());

    // A known one: deleted, then its alarm cancelled.
    MeetEntity retro = planning;
    retro.metId = QUuid::createUuid();
    retro.metOriginalIdentifier = QStringLiteral("e-8");
    ASSERT_TRUE(MeetAlarmUtil::setAlarm(retro));
    // A known deletion sends DELETE and shows no error, and only then is the meeting's alarm
    // cancelled.
    QCoro::waitFor(model->deleteEvent(retro));
    EXPECT_FALSE(model->hasDeleteErrorMessage());
    EXPECT_EQ(backend.requests().back().method, "DELETE");
    EXPECT_FALSE(MeetAlarmUtil::isAlarmSet(retro));
}

TEST_F(DailyEventsViewModelTest, aSeriesEndedByADeleteOrARepeatChangeLeavesNoArmedAlarmOfItsGoneMeetings)
{
    const DailyEventsViewModel::Seams registry = registryBeforeTheAlarmBus();
    tollis::test::AlarmEngineForTests alarms;
    const QDate first = QDate::currentDate().addDays(1);
    const QDateTime nine(first, QTime(9, 0), QTimeZone::utc());
    // A daily series of five starting tomorrow at 09:00, written with an RRULE in the event file.
    writeMeeting(QStringLiteral("daily"), "Daily", nine, 30, "\nRRULE:FREQ=DAILY;COUNT=5");
    AppCreatedEventsStore::insert(originalIdentifier(QStringLiteral("daily")));
    const auto model = shown(nine, registry);
    // Asks for occurrences from one minute before the first to six days later, a window that
    // covers all five.
    QList<MeetEntity> occurrences = CreateEventController::occurrences(
        originalIdentifier(QStringLiteral("daily")), nine.addSecs(-60), nine.addDays(6), {});
    ASSERT_EQ(occurrences.size(), 5);
    for (const MeetEntity &occurrence : occurrences)
        ASSERT_TRUE(MeetAlarmUtil::setAlarm(occurrence));

    // Weekly from the third on: the first two keep their alarms, the rest
    // lose theirs, the edited one is armed again in its new series, which is
    // still counted as made here.
    const MeetEntity third = occurrences[2];
    // Qt numbers Monday as 1 through Sunday as 7. This maps it to Sunday 1 through Saturday 7, the
    // numbering the form's weekday set is given in (e.g. Wednesday 3 becomes 4).
    const QSet<qint64> weekday{qint64(third.metDate.date().dayOfWeek() % 7 + 1)};
    EXPECT_EQ(QCoro::waitFor(model->updateEvent(
                  third, form("Daily", third.metDate, third.metDate.addSecs(1800), MeetRecurrenceFrequency::weekly, weekday))),
              std::nullopt);
    // Turning the third occurrence weekly splits the series there. The first two stay in the old
    // series and keep their alarms; the third through fifth lose theirs.
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSet(occurrences[0]));
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSet(occurrences[1]));
    for (int i = 2; i < 5; ++i)
        EXPECT_FALSE(MeetAlarmUtil::isAlarmSet(occurrences[i])) << i;
    model->selectDate(third.metDate);
    // The edited day is loaded again to fetch the meeting of the new series, which has its own
    // original identifier.
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading() && named(model->events(), "Daily"); }));
    const MeetEntity split = *named(model->events(), "Daily");
    EXPECT_NE(split.metOriginalIdentifier, third.metOriginalIdentifier);
    EXPECT_TRUE(AppCreatedEventsStore::contains(split.metOriginalIdentifier));
    EXPECT_TRUE(MeetAlarmUtil::isAlarmSet(split));

    // Deleting the second removes what is left of the old series.
    QCoro::waitFor(model->deleteEvent(occurrences[1]));
    EXPECT_FALSE(model->hasDeleteErrorMessage()) << qPrintable(model->deleteErrorMessageText());
    EXPECT_FALSE(MeetAlarmUtil::isAlarmSet(occurrences[0]));
    EXPECT_FALSE(MeetAlarmUtil::isAlarmSet(occurrences[1]));
    EXPECT_EQ(alarms.pendingIdentifiers(), QStringList{MeetAlarmUtil::alarmIdentifier(split)});
}

// ----- The window's hand-off -----

TEST_F(DailyEventsViewModelTest, aPendingDayIsTakenBeforeTheFirstLoadAndLaterOnesAtOnce)
{
    signIn(true);
    backend.add("a", "Day A", at(9, 10));
    backend.add("b", "Day B", at(12, 10));
    ContentViewModel window;
    window.selectDate(at(9, 0));
    DailyEventsViewModel model;
    // setHandOff takes the window's pending date immediately, before start(), so the first load is
    // already for the 9th and there is only one load.
    model.setHandOff(&window);
    EXPECT_FALSE(window.hasPendingDateSelection());
    QSignalSpy loads(&model, &DailyEventsViewModel::dayLoaded);
    QCoro::waitFor(model.start());
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(names(model.events()), QStringList{"Day A"});

    // Once the hand-off is set, a date picked in the window reaches the model at once and starts a
    // second load.
    window.selectDate(at(12, 0));
    EXPECT_FALSE(window.hasPendingDateSelection());
    EXPECT_EQ(model.selectedDate(), at(12, 0));
    ASSERT_TRUE(waitUntil([&] { return names(model.events()) == QStringList{"Day B"}; }));
    EXPECT_EQ(loads.count(), 2);
}

TEST_F(DailyEventsViewModelTest, anAlarmsMeetingOpensAfterTheFirstLoadOrAtOnceAndThePayloadIsCleared)
{
    signIn(true);
    backend.add("a", "Standup", at(9, 10));
    backend.add("b", "Standup", at(9, 11));
    backend.add("c", "Retro", at(11, 16));
    ContentViewModel window;

    // Pending when the screen is made.
    window.openMeetFromAlarm(QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Standup"), at(9, 11)}));
    {
        DailyEventsViewModel model;
        model.setHandOff(&window);
        QCoro::waitFor(model.start());
        ASSERT_TRUE(model.hasMeetOpenedFromAlarm());
        // The payload is consumed by the first load that follows start(), and then cleared from
        // the window.
        EXPECT_EQ(model.meetOpenedFromAlarm()->metDate, at(9, 11)) << "the one starting at the alarm's second";
        EXPECT_FALSE(window.hasPendingMeetNavigation());
    }

    // Arriving during the first load.
    DailyEventsViewModel model;
    model.setHandOff(&window);
    backend.holdNextList();
    auto first = model.start();
    ASSERT_TRUE(waitUntil([&] { return backend.isHolding(); }));
    // A payload arriving while the first load is held stays pending in the window until that load
    // has finished.
    window.openMeetFromAlarm(QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Retro"), at(11, 16)}));
    EXPECT_TRUE(window.hasPendingMeetNavigation());
    backend.release();
    QCoro::waitFor(first);
    ASSERT_TRUE(model.hasMeetOpenedFromAlarm());
    EXPECT_EQ(model.meetOpenedFromAlarm()->metName, QStringLiteral("Retro"));
    // Opening an alarm's meeting also moves the selected date to that meeting's start.
    EXPECT_EQ(model.selectedDate(), at(11, 16));
    EXPECT_FALSE(window.hasPendingMeetNavigation());

    // While shown: same titles at another second open the first of them;
    // no match closes the sheet, and each payload is cleared.
    window.openMeetFromAlarm(QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Standup"), at(9, 12)}));
    ASSERT_TRUE(waitUntil([&] { return !window.hasPendingMeetNavigation(); }));
    ASSERT_TRUE(model.hasMeetOpenedFromAlarm());
    // With no Standup starting at 09:12, the first Standup of the day (09:10) is opened instead.
    EXPECT_EQ(model.meetOpenedFromAlarm()->metDate, at(9, 10));
    window.openMeetFromAlarm(QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Renamed"), at(9, 10)}));
    ASSERT_TRUE(waitUntil([&] { return !window.hasPendingMeetNavigation(); }));
    EXPECT_FALSE(model.hasMeetOpenedFromAlarm());
    // An unknown title leaves no open meeting, but the date still moves to the payload's start.
    EXPECT_EQ(model.selectedDate(), at(9, 10));
}

TEST_F(DailyEventsViewModelTest, sheetsAndTheConfirmationFollowTheRequests)
{
    signIn(true);
    backend.add("a", "Standup", at(9, 10));
    ContentViewModel window;
    DailyEventsViewModel model;
    model.setHandOff(&window);
    QCoro::waitFor(model.start());
    window.openMeetFromAlarm(QVariant::fromValue(MeetAlarmNavigationPayload{QStringLiteral("Standup"), at(9, 10)}));
    ASSERT_TRUE(waitUntil([&] { return model.hasMeetOpenedFromAlarm(); }));

    // Editing from the alarm sheet closes that sheet and opens the form in editing mode on the
    // same meeting.
    model.editMeetOpenedFromAlarm();
    EXPECT_FALSE(model.hasMeetOpenedFromAlarm());
    ASSERT_TRUE(model.editingMeet());
    EXPECT_EQ(model.editingMeet()->metName, QStringLiteral("Standup"));
    ASSERT_TRUE(model.eventForm());
    EXPECT_TRUE(model.eventForm()->isEditing());
    model.eventFormClosed();
    EXPECT_FALSE(model.isShowingEventForm());

    // The create request passes its moment through as the form's start time.
    model.requestCreate(at(9, 14, 15));
    EXPECT_TRUE(model.isShowingCreateEvent());
    EXPECT_EQ(model.eventForm()->startTime(), at(9, 14, 15));
    model.eventFormClosed();

    const MeetEntity standup = model.events().front();
    model.requestDeleteMeet(standup);
    EXPECT_TRUE(model.hasMeetPendingDeletion());
    model.cancelDeletion();
    EXPECT_FALSE(model.hasMeetPendingDeletion());
    model.requestDeleteMeet(standup);
    // confirmDeletion clears the pending meeting at once, before the asynchronous delete has
    // finished.
    model.confirmDeletion();
    EXPECT_FALSE(model.hasMeetPendingDeletion()) << "the overlay goes before the deletion runs";
    ASSERT_TRUE(waitUntil([&] { return model.events().isEmpty() && !model.isLoading(); }));
    // The last request is a GET, so the day's list was read again after the deletion.
    EXPECT_EQ(backend.requests().back().method, "GET");
}
