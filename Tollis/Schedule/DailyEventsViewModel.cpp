/*
 * Drives the daily schedule screen. start opens the calendar registry and the stored user once on
 * the worker pool; refresh then loads the selected day from the calendar and, for a Google user,
 * from the backend, and merges both into `m_events`. Each refresh takes a generation and drops its
 * result when a newer one has begun, while LoadRunning counts running loads for `isLoading`.
 * Create, update and delete run their controller and alarm work on the pool, then refresh and ask
 * the widgets to reload. A handoff carries a pending date and an alarm's meeting, which opens only
 * after the first load, through openMeetFromNotification.
 */
#include "DailyEventsViewModel.h"

#include "AppClock.h"
#include "AppCreatedEventsStore.h"
#include "CreateEventController.h"
#include "DailyEventsController.h"
#include "DefaultCalendarStore.h"
#include "MeetAlarmUtil.h"
#include "TaskAccountWiring.h"

#include <HiddenCalendarsStore.h>
#include <LocalUserRepositoryImpl.h>
#include <LoginApplication.h>
#include <MeetConfigEnum.h>
#include <MeetSystemDesignEnum.h>
#include <MeetingsApplication.h>
#include <RemoteEventRepositoryImpl.h>
#include <UserDatabase.h>
#include <WidgetCenter/WidgetCenter.h>

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace tollis::app {

using meetings::MeetEntity;
using meetings::MeetSource;

namespace {

using MeetList = QList<MeetEntity>;

// What the one-time open hands back to the main thread; with no application every refresh returns
// at once and the lists stay empty.
struct Opened
{
    std::optional<calendarproviders::CalendarProviderRegistryApplication> application;
    login::UserEntity user;
};

// The accounts are kept so the calendar load uses the same set that access was asked for.
struct Access
{
    calendarproviders::CalendarProviderEntityList accounts;
    bool granted = false;
};

// The stored user, or the empty user when none can be read.
login::UserEntity loadUser(const TaskAccountWiring::Seams &seams)
{
    const calendarproviders::ResultEntity made =
        seams.makeUserDatabase ? seams.makeUserDatabase() : login::UserDatabase::make();
    // A failed make, or data of another type, ends with the empty user.
    const std::optional<login::UserDatabase> database = made.result ? made.dataAs<login::UserDatabase>() : std::nullopt;
    if (!database)
        return {};
    const login::LoginApplication login(std::make_shared<login::LocalUserRepositoryImpl>(*database), nullptr, nullptr);
    // A read that holds no user gives the default-constructed user.
    return login.get().dataAs<login::UserEntity>().value_or(login::UserEntity{});
}

// Events created here show in the default meeting colour, whatever their
// calendar's colour. `created` is the settings' set, read once per load on
// the worker pool.
void applyAppColor(MeetList &meets, const QSet<QString> &created)
{
    for (MeetEntity &meet : meets) {
        // Only calendar meetings whose identifier is in the set are recoloured; an empty
        // identifier never is, and backend meetings keep their colour.
        if (meet.metSource == MeetSource::eventKit && !meet.metOriginalIdentifier.isEmpty()
            && created.contains(meet.metOriginalIdentifier))
            meet.metColor = meetings::MeetColor{meetings::MeetSystemDesignEnum::defaultColorHex()};
    }
}

// The backend meetings of the day, for a Google account whose own calendar
// is not hidden; empty (without a word) on any failure.
MeetList loadBackendEvents(const login::UserEntity &user, const QDateTime &day, const TaskAccountWiring::Seams &seams,
                           const QTimeZone &zone)
{
    // Checked in order: the user and the address seam, then the client, then the hidden-calendars
    // store.
    if (!user.usrIsGoogleAccount || !seams.apiBaseURL)
        return {};
    std::optional<networking::APIClient> client = TaskAccountWiring::makeClient(seams.apiBaseURL(), seams);
    if (!client)
        return {};
    // Hiding the native calendar hides every backend meeting of the day.
    if (meetings::HiddenCalendarsStore::load().contains(meetings::MeetConfigEnum::nativeCalendarIdentifier))
        return {};
    const meetings::MeetingsApplication application(
        std::make_shared<meetings::RemoteEventRepositoryImpl>(std::move(*client)), zone);
    auto fetched = application.fetchDailyMeets(day);
    // An error becomes an empty list, so the calendar meetings still show.
    return fetched.ok() ? std::move(fetched).value() : MeetList{};
}

// The client for a backend meeting's change; none for a calendar meeting or
// an address that does not parse (the change then goes to the calendar).
std::optional<networking::APIClient> clientFor(const MeetEntity &meet, const TaskAccountWiring::Seams &seams)
{
    if (meet.metSource != MeetSource::backend || !seams.apiBaseURL)
        return std::nullopt;
    return TaskAccountWiring::makeClient(seams.apiBaseURL(), seams);
}

// The other occurrences a change ends with the edited one: every one of a
// deleted calendar series, and those from the edited one on when an edit
// changes a series' repeat choice (the calendar starts a new series there).
MeetList occurrencesEndedBy(const MeetEntity &meet, const std::optional<EventFormValues> &edit, const QDateTime &now,
                            const QDateTime &until, const QSet<QString> &hidden, const QTimeZone &zone)
{
    // Single meetings and backend meetings end nothing beyond themselves.
    if (meet.metSource != MeetSource::eventKit || meet.metRecurrenceFrequency == meetings::MeetRecurrenceFrequency::none)
        return {};
    // A deletion counts from now, or from the meeting if it lies in the past: deleting the 10th's
    // occurrence on the 5th ends those from the 5th up to `until`.
    QDateTime from = std::min(now, meet.metDate);
    if (edit) {
        // An edit that keeps frequency and weekdays leaves the series whole.
        if (edit->frequency == meet.metRecurrenceFrequency && edit->weekdays == meet.metRecurringWeekdays)
            return {};
        // A changed repeat choice ends the series from the edited occurrence on, past or future.
        from = meet.metDate;
    }
    MeetList ended = CreateEventController::occurrences(meet.metOriginalIdentifier, from, until, hidden, zone);
    // The edited or deleted occurrence itself is handled by the caller, so it is taken out by id.
    ended.removeIf([&meet](const MeetEntity &other) { return other.metId == meet.metId; });
    return ended;
}

// Their armed alarms would ring for meetings that are gone.
void cancelArmedAlarms(const MeetList &meets)
{
    for (const MeetEntity &meet : meets) {
        // Only armed alarms are cancelled; the check is the synchronous one, since callers run
        // this on the pool.
        if (MeetAlarmUtil::isAlarmSetSync(meet))
            MeetAlarmUtil::cancelAlarm(meet);
    }
}

QCoro::Task<> reloadWidgetTimelines()
{
    QFuture<bool> reloading = QtConcurrent::run(&platform::WidgetCenter::reloadAllTimelines);
    // Whether the reload was requested goes unused; the coroutine only waits for it.
    const bool requested = co_await reloading;
    Q_UNUSED(requested);
}

} // namespace

DailyEventsViewModel::DailyEventsViewModel(QObject *parent)
    : QObject(parent)
    , m_zone(QTimeZone::systemTimeZone())
    , m_selectedDate(AppClock::now())
    , m_creationStartDate(AppClock::now())
{
    // The timed list is filtered by the visible hours, so a change of either hour re-emits the day
    // lists.
    connect(&m_hours, &DailyEventsVisibleHours::startHourChanged, this, &DailyEventsViewModel::dayListsChanged);
    connect(&m_hours, &DailyEventsVisibleHours::endHourChanged, this, &DailyEventsViewModel::dayListsChanged);
}

DailyEventsViewModel::~DailyEventsViewModel() = default;

void DailyEventsViewModel::componentComplete()
{
    // The first load starts once QML has set the properties, handoff included, so a pending date
    // is already applied.
    start();
}

void DailyEventsViewModel::setHandOff(ContentViewModel *handOff)
{
    if (m_handOff == handOff)
        return;
    // The old handoff's signals no longer reach this screen.
    if (m_handOff)
        disconnect(m_handOff, nullptr, this, nullptr);
    m_handOff = handOff;
    if (m_handOff) {
        connect(m_handOff, &ContentViewModel::pendingDateSelectionChanged, this, &DailyEventsViewModel::takePendingDate);
        connect(m_handOff, &ContentViewModel::pendingMeetNavigationChanged, this,
                &DailyEventsViewModel::onPendingMeetNavigationChanged);
        // A day picked while the screen is being made is taken before the
        // first load, so that load shows it.
        takePendingDate();
    }
    Q_EMIT handOffChanged();
}

void DailyEventsViewModel::takePendingDate()
{
    if (!m_handOff)
        return;
    const std::optional<QDateTime> pending = m_handOff->pendingDateSelection();
    if (!pending)
        return;
    // An invalid pending date is still cleared, but the selection stays.
    if (pending->isValid())
        setSelectedDate(*pending);
    // Cleared after taking, so a repeated signal does not apply it again.
    m_handOff->clearPendingDateSelection();
}

void DailyEventsViewModel::onPendingMeetNavigationChanged()
{
    // Before the first load ends the payload waits; start() opens it then.
    if (!m_isFirstLoadDone || !m_handOff)
        return;
    // The payload stays pending in the handoff until openMeetFromNotification clears it.
    if (const auto payload = m_handOff->pendingMeetNavigation())
        openMeetFromNotification(*payload);
}

void DailyEventsViewModel::selectDate(const QDateTime &date)
{
    // Invalid dates are ignored here, though setSelectedDate itself accepts them.
    if (date.isValid())
        setSelectedDate(date);
}

void DailyEventsViewModel::setSelectedDate(const QDateTime &date)
{
    if (date == m_selectedDate)
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
    // Every new date loads its day; before start has opened the registry, the refresh returns at
    // once.
    refresh();
}

QDateTime DailyEventsViewModel::minDate() const
{
    // The reachable range is three months each way from now, moving with the clock.
    return AppClock::now().toTimeZone(m_zone).addMonths(-3);
}

QDateTime DailyEventsViewModel::maxDate() const
{
    return AppClock::now().toTimeZone(m_zone).addMonths(3);
}

QList<MeetEntity> DailyEventsViewModel::allDayEvents() const
{
    MeetList allDay;
    // Kept in merged order: calendar meetings first, then backend ones.
    std::copy_if(m_events.begin(), m_events.end(), std::back_inserter(allDay),
                 [](const MeetEntity &meet) { return meet.metIsAllDay; });
    return allDay;
}

QList<MeetEntity> DailyEventsViewModel::timedEvents() const
{
    return timedEventsOf(m_events, m_hours.startHour(), m_hours.endHour(), m_zone);
}

QVariant DailyEventsViewModel::allDayEventsVariant() const
{
    return QVariant::fromValue(allDayEvents());
}

QVariant DailyEventsViewModel::timedEventsVariant() const
{
    return QVariant::fromValue(timedEvents());
}

QList<MeetEntity> DailyEventsViewModel::timedEventsOf(const QList<MeetEntity> &events, int startHour, int endHour,
                                                      const QTimeZone &zone)
{
    MeetList timed;
    for (const MeetEntity &meet : events) {
        if (meet.metIsAllDay)
            continue;
        // The hour is taken in the screen's zone, so the same instant can fall in or out of the
        // visible hours depending on the zone.
        const int hour = meet.metDate.toTimeZone(zone).time().hour();
        // Half-open: with hours 8 and 18, a 17:45 start shows and an 18:00 start does not; a
        // meeting starting before 8 is left out even if it runs past it.
        if (hour >= startHour && hour < endHour)
            timed.append(meet);
    }
    // Stable, so meetings with the same start keep their merged order.
    std::stable_sort(timed.begin(), timed.end(),
                     [](const MeetEntity &a, const MeetEntity &b) { return a.metDate < b.metDate; });
    return timed;
}

std::optional<MeetEntity> DailyEventsViewModel::meetMatching(const QList<MeetEntity> &events,
                                                             const MeetAlarmNavigationPayload &payload)
{
    // Compared in whole seconds, so milliseconds do not break a match.
    const qint64 second = payload.metDate.toSecsSinceEpoch();
    std::optional<MeetEntity> first;
    for (const MeetEntity &meet : events) {
        if (meet.metName != payload.metName)
            continue;
        // An exact name and start wins at once; otherwise the first meeting of that name is the
        // fallback, and with an invalid alarm date only the name counts.
        if (payload.metDate.isValid() && meet.metDate.toSecsSinceEpoch() == second)
            return meet;
        if (!first)
            first = meet;
    }
    // None when no meeting carries the name.
    return first;
}

bool DailyEventsViewModel::isSameDay(const QDateTime &a, const QDateTime &b) const
{
    // Days in the screen's zone; an invalid side never matches.
    return a.isValid() && b.isValid() && a.toTimeZone(m_zone).date() == b.toTimeZone(m_zone).date();
}

void DailyEventsViewModel::setEvents(QList<MeetEntity> events, const QDateTime &day)
{
    // The day is kept with the list, so openMeetFromNotification can tell which day the list
    // holds.
    m_eventsDay = day;
    m_events = std::move(events);
    Q_EMIT dayListsChanged();
    Q_EMIT dayLoaded();
}

void DailyEventsViewModel::beginLoad()
{
    // Only the change between idle and busy emits: two overlapping loads send one signal each way.
    if (m_loadsRunning++ == 0)
        Q_EMIT isLoadingChanged();
}

void DailyEventsViewModel::endLoad()
{
    if (--m_loadsRunning == 0)
        Q_EMIT isLoadingChanged();
}

// Counts a load as running for as long as its coroutine lives.
struct DailyEventsViewModel::LoadRunning
{
    explicit LoadRunning(DailyEventsViewModel *running)
        : model(running)
    {
        running->beginLoad();
    }
    ~LoadRunning()
    {
        if (model)
            model->endLoad();
    }
    // Not copyable, since a copy would end the same load twice.
    LoadRunning(const LoadRunning &) = delete;
    LoadRunning &operator=(const LoadRunning &) = delete;
    // Guarded, so a model destroyed during the coroutine is not touched by the destructor.
    QPointer<DailyEventsViewModel> model;
};

QCoro::Task<> DailyEventsViewModel::start()
{
    // Only the first call loads; later calls return at once.
    if (m_isStarted)
        co_return;
    m_isStarted = true;
    // A date handed off after setHandOff but before this point is picked up here.
    takePendingDate();

    QPointer<DailyEventsViewModel> self(this);
    const LoadRunning running(this);
    // The seams are copied into the job, so the pool never reads members.
    QFuture<Opened> opening = QtConcurrent::run([makeRegistry = m_seams.makeRegistryDatabase,
                                                 wiring = TaskAccountWiring::seams()] {
        return Opened{DailyEventsController::loadApplication(makeRegistry), loadUser(wiring)};
    });
    Opened opened = co_await opening;
    if (!self)
        co_return;
    // With no application there is no refresh, but the first load still counts as done below.
    m_application = std::move(opened.application);
    m_user = std::move(opened.user);
    // Awaited so the list is in place before a pending alarm's meeting is looked for.
    if (m_application)
        co_await refresh();
    if (!self)
        co_return;

    // From here on, new alarm payloads open at once through onPendingMeetNavigationChanged.
    m_isFirstLoadDone = true;
    // An alarm tapped before the screen existed, or while it loaded.
    if (m_handOff) {
        if (const auto payload = m_handOff->pendingMeetNavigation()) {
            co_await openMeetFromNotification(*payload);
            if (!self)
                co_return;
        }
    }
    Q_EMIT firstLoadFinished();
}

QCoro::Task<> DailyEventsViewModel::refresh()
{
    if (!m_application)
        co_return;
    // Any later refresh, including the one inside openMeetFromNotification, makes this one stale.
    const quint64 generation = ++m_refreshGeneration;
    // The day is taken once, for both loads.
    const QDateTime day = m_selectedDate;
    // A controller over a copy of the registry, copied again into each pool job.
    const DailyEventsController controller(*m_application, m_zone);
    QPointer<DailyEventsViewModel> self(this);
    const LoadRunning running(this);

    QFuture<Access> asking = QtConcurrent::run([controller] {
        Access access;
        access.accounts = controller.getEnabledAccounts();
        // Access is asked for on the same enabled accounts that were just read.
        access.granted = controller.requestAccessIfNeeded(access.accounts);
        return access;
    });
    const Access access = co_await asking;
    if (!self || generation != m_refreshGeneration)
        co_return;
    // On denial the day shows empty and the alert is raised; the backend is not asked either.
    if (!access.granted) {
        setEvents({}, day);
        m_isShowingPermissionDeniedAlert = true;
        Q_EMIT permissionAlertChanged();
        co_return;
    }

    // Both loads start before either is awaited, so they run side by side.
    QFuture<MeetList> calendarLoad = QtConcurrent::run([controller, day, accounts = access.accounts] {
        MeetList meets = controller.loadEvents(day, accounts);
        // The app-created set is read once for this load, on the pool.
        applyAppColor(meets, AppCreatedEventsStore::identifiers());
        return meets;
    });
    QFuture<MeetList> backendLoad = QtConcurrent::run(&loadBackendEvents, m_user, day, TaskAccountWiring::seams(), m_zone);
    const MeetList calendarMeets = co_await calendarLoad;
    const MeetList backendMeets = co_await backendLoad;
    // A stale refresh drops both results, even when they have arrived.
    if (!self || generation != m_refreshGeneration)
        co_return;
    // Calendar meetings first, then backend; timedEventsOf sorts by start later.
    setEvents(calendarMeets + backendMeets, day);
}

QCoro::Task<std::optional<QString>> DailyEventsViewModel::createEvent(EventFormValues values)
{
    QPointer<DailyEventsViewModel> self(this);
    QFuture<CreateEventController::Outcome> creating = QtConcurrent::run([values, zone = m_zone] {
        const CreateEventController controller(MeetSource::eventKit, std::nullopt,
                                               meetings::HiddenCalendarsStore::load(), DefaultCalendarStore::load(),
                                               zone);
        CreateEventController::Outcome outcome = controller.create(values.title, values.description, values.start,
                                                                   values.end, values.frequency, values.weekdays);
        // Recorded before anything reads it: the event is editable, coloured
        // and allowed an alarm from the first load on.
        if (outcome.meet && outcome.meet->metSource == MeetSource::eventKit)
            AppCreatedEventsStore::insert(outcome.meet->metOriginalIdentifier);
        return outcome;
    });
    const CreateEventController::Outcome outcome = co_await creating;
    // A failed creation neither refreshes nor reloads the widgets; its message goes back to the
    // caller.
    if (outcome.error)
        co_return std::optional<QString>(outcome.error);
    // Skipped when the screen is gone; the widgets are still asked to reload, since the calendar
    // has changed.
    if (self)
        co_await refresh();
    co_await reloadWidgetTimelines();
    // No message means success.
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> DailyEventsViewModel::updateEvent(MeetEntity meet, EventFormValues values)
{
    QPointer<DailyEventsViewModel> self(this);
    // `until` is the screen's max date, read on the main thread before the job starts.
    QFuture<CreateEventController::Outcome> updating = QtConcurrent::run(
        [meet, values, zone = m_zone, wiring = TaskAccountWiring::seams(), until = maxDate()] {
            // Read before the change: the alarm was armed under the old id.
            const bool wasArmed = MeetAlarmUtil::isAlarmSet(meet);
            const QSet<QString> hidden = meetings::HiddenCalendarsStore::load();
            // Found before the change, while the old series still stands in the calendar.
            const MeetList ended = occurrencesEndedBy(meet, values, AppClock::now(), until, hidden, zone);
            const CreateEventController controller(meet.metSource, clientFor(meet, wiring), hidden, std::nullopt, zone);
            CreateEventController::Outcome outcome = controller.update(
                meet, values.title, values.description, values.start, values.end, values.frequency, values.weekdays);
            // On failure the alarms are left as they were.
            if (outcome.error)
                return outcome;
            // A changed repeat choice gives the new series its own
            // identifier: it stays as editable as the one it came from.
            if (outcome.meet && meet.metSource == MeetSource::eventKit
                && outcome.meet->metOriginalIdentifier != meet.metOriginalIdentifier
                && AppCreatedEventsStore::contains(meet.metOriginalIdentifier))
                AppCreatedEventsStore::insert(outcome.meet->metOriginalIdentifier);
            // Only an armed meeting is re-armed: its old alarm is cancelled, and the new one is
            // set only if the changed meeting may still get one now.
            if (wasArmed) {
                MeetAlarmUtil::cancelAlarm(meet);
                if (outcome.meet && MeetAlarmUtil::isAlarmEligible(*outcome.meet, AppClock::now()))
                    MeetAlarmUtil::setAlarm(*outcome.meet);
            }
            // Occurrences the change ended lose their armed alarms too.
            cancelArmedAlarms(ended);
            return outcome;
        });
    const CreateEventController::Outcome outcome = co_await updating;
    if (outcome.error)
        co_return std::optional<QString>(outcome.error);
    if (self)
        co_await refresh();
    co_await reloadWidgetTimelines();
    co_return std::nullopt;
}

QCoro::Task<> DailyEventsViewModel::deleteEvent(MeetEntity meet)
{
    QPointer<DailyEventsViewModel> self(this);
    QFuture<std::optional<QString>> deleting = QtConcurrent::run(
        [meet, zone = m_zone, wiring = TaskAccountWiring::seams(), until = maxDate()] {
            const QSet<QString> hidden = meetings::HiddenCalendarsStore::load();
            const MeetList ended = occurrencesEndedBy(meet, std::nullopt, AppClock::now(), until, hidden, zone);
            const CreateEventController controller(meet.metSource, clientFor(meet, wiring), hidden, std::nullopt, zone);
            std::optional<QString> error = controller.delete_(meet);
            if (error)
                return error;
            // Only after the deletion: a failed one keeps its alarm.
            if (MeetAlarmUtil::isAlarmSet(meet))
                MeetAlarmUtil::cancelAlarm(meet);
            // Then the other occurrences the deletion ended.
            cancelArmedAlarms(ended);
            // Always none at this point.
            return error;
        });
    const std::optional<QString> error = co_await deleting;
    if (error) {
        // The error is stored for display only while the screen exists, and no refresh follows a
        // failure.
        if (self) {
            m_deleteErrorMessage = error;
            Q_EMIT deleteErrorMessageChanged();
        }
        co_return;
    }
    if (self)
        co_await refresh();
    co_await reloadWidgetTimelines();
}

QCoro::Task<> DailyEventsViewModel::openMeetFromNotification(MeetAlarmNavigationPayload payload)
{
    // A later alarm tap makes this one stale, so only the latest opens a sheet.
    const quint64 generation = ++m_openGeneration;
    QPointer<DailyEventsViewModel> self(this);
    // One load of the alarm's day: the date changes without a load of its own.
    if (payload.metDate.isValid() && payload.metDate != m_selectedDate) {
        m_selectedDate = payload.metDate;
        Q_EMIT selectedDateChanged();
    }
    // A refresh overtaken by another can leave the list on another day; the same-day check below
    // covers that.
    co_await refresh();
    if (!self || generation != m_openGeneration)
        co_return;
    // Only a list of the alarm's own day can hold its meeting.
    setMeetOpenedFromAlarm(isSameDay(m_eventsDay, payload.metDate) ? meetMatching(m_events, payload) : std::nullopt);
    // Cleared even when no meeting matched, so the payload does not open again.
    if (m_handOff)
        m_handOff->clearPendingMeetNavigation();
}

void DailyEventsViewModel::setMeetOpenedFromAlarm(std::optional<MeetEntity> meet)
{
    // An equal meeting emits nothing.
    if (m_meetOpenedFromAlarm == meet)
        return;
    m_meetOpenedFromAlarm = std::move(meet);
    Q_EMIT meetOpenedFromAlarmChanged();
}

QVariant DailyEventsViewModel::meetOpenedFromAlarmVariant() const
{
    // An invalid variant when no meeting is open.
    return m_meetOpenedFromAlarm ? QVariant::fromValue(*m_meetOpenedFromAlarm) : QVariant();
}

void DailyEventsViewModel::closeAlarmSheet()
{
    setMeetOpenedFromAlarm(std::nullopt);
}

void DailyEventsViewModel::editMeetOpenedFromAlarm()
{
    if (!m_meetOpenedFromAlarm)
        return;
    // Copied before closing, which clears the stored meeting.
    const MeetEntity meet = *m_meetOpenedFromAlarm;
    closeAlarmSheet();
    requestEditMeet(meet);
}

void DailyEventsViewModel::deleteMeetOpenedFromAlarm()
{
    if (!m_meetOpenedFromAlarm)
        return;
    const MeetEntity meet = *m_meetOpenedFromAlarm;
    closeAlarmSheet();
    requestDeleteMeet(meet);
}

void DailyEventsViewModel::dismissPermissionAlert()
{
    if (!m_isShowingPermissionDeniedAlert)
        return;
    m_isShowingPermissionDeniedAlert = false;
    Q_EMIT permissionAlertChanged();
}

void DailyEventsViewModel::replaceEventForm()
{
    // The old form is deleted on a later event-loop turn rather than at once.
    if (m_eventForm)
        m_eventForm->deleteLater();
    // Owned by this screen through its parent.
    m_eventForm = new CreateEventViewModel(this);
}

void DailyEventsViewModel::requestCreate(const QDateTime &start)
{
    // An invalid start, or a form already shown, is ignored.
    if (!start.isValid() || isShowingEventForm())
        return;
    m_creationStartDate = start;
    replaceEventForm();
    // The form's submit runs createEvent and gets its error message back.
    m_eventForm->startNew(start, [this](EventFormValues values) { return createEvent(std::move(values)); });
    m_isShowingCreateEvent = true;
    Q_EMIT eventFormChanged();
}

void DailyEventsViewModel::requestEdit(const QVariant &meet)
{
    if (meet.canConvert<MeetEntity>())
        requestEditMeet(meet.value<MeetEntity>());
}

void DailyEventsViewModel::requestEditMeet(const MeetEntity &meet)
{
    if (isShowingEventForm())
        return;
    m_editingMeet = meet;
    replaceEventForm();
    // The meeting is captured as it was when editing began, and updateEvent receives that copy.
    m_eventForm->startEditing(meet, [this, meet](EventFormValues values) { return updateEvent(meet, std::move(values)); });
    Q_EMIT eventFormChanged();
}

void DailyEventsViewModel::eventFormClosed()
{
    if (!isShowingEventForm())
        return;
    // Clears both the create and the edit state, whichever was showing.
    m_isShowingCreateEvent = false;
    m_editingMeet.reset();
    Q_EMIT eventFormChanged();
}

void DailyEventsViewModel::requestDelete(const QVariant &meet)
{
    if (meet.canConvert<MeetEntity>())
        requestDeleteMeet(meet.value<MeetEntity>());
}

void DailyEventsViewModel::requestDeleteMeet(const MeetEntity &meet)
{
    // Only stored for confirmation; a second request replaces the first.
    m_meetPendingDeletion = meet;
    Q_EMIT meetPendingDeletionChanged();
}

void DailyEventsViewModel::confirmDeletion()
{
    if (!m_meetPendingDeletion)
        return;
    const MeetEntity meet = *m_meetPendingDeletion;
    // Cleared before deleting so the confirmation closes at once; the deletion runs on without
    // being awaited.
    m_meetPendingDeletion.reset();
    Q_EMIT meetPendingDeletionChanged();
    deleteEvent(meet);
}

void DailyEventsViewModel::cancelDeletion()
{
    if (!m_meetPendingDeletion)
        return;
    m_meetPendingDeletion.reset();
    Q_EMIT meetPendingDeletionChanged();
}

void DailyEventsViewModel::dismissDeleteError()
{
    if (!m_deleteErrorMessage)
        return;
    m_deleteErrorMessage.reset();
    Q_EMIT deleteErrorMessageChanged();
}

} // namespace tollis::app
