/*
 * Serves meetings from the calendar store behind EventKitStoring, and every public operation first
 * passes requestAccessIfNeeded. fetchAllMeets reads the occurrences in a window of daysBehind to
 * daysAhead days around the current moment in the calendars not hidden, maps each one, and keeps
 * the result in one process-wide slot keyed by store, change count, range and calendars. create,
 * update and delete_ write through the store; update and delete_ first find the event with
 * occurrence, which prefers a match by stable id, then by start minute.
 */
#include "EventKitMeetRepositoryImpl.h"

#include "CalendarStore/CalendarStore.h"
#include "EventKitMeetMapper.h"
#include "LiveEventKitStore.h"
#include "MeetConfigEnum.h"

#include <cmath>
#include <mutex>

namespace tollis::meetings {

namespace {

const QString &errorNoDefaultCalendar()
{
    // Translated once, on the first call; later calls return the same text.
    static const QString text = qtTrId("eventkit-meet-no-default-calendar");
    return text;
}

// `moment` moved by whole calendar days in `zone`, same clock time; nothing
// when that date cannot be computed.
std::optional<QDateTime> shifted(const QDateTime &moment, qint64 days, const QTimeZone &zone)
{
    // Moving by local dates keeps the clock time, so across a daylight-saving change one day can
    // span 23 or 25 hours.
    const QDateTime moved = moment.toTimeZone(zone).addDays(days);
    if (!moved.isValid())
        return std::nullopt;
    return moved.toUTC();
}

bool sameMinute(const QDateTime &a, const QDateTime &b, const QTimeZone &zone)
{
    if (!a.isValid() || !b.isValid())
        return false;
    const QDateTime la = a.toTimeZone(zone);
    const QDateTime lb = b.toTimeZone(zone);
    // Seconds are ignored: 10:15:00 and 10:15:59 on the same local date match.
    return la.date() == lb.date() && la.time().hour() == lb.time().hour() && la.time().minute() == lb.time().minute();
}

QDateTime endOf(const MeetEntity &meet)
{
    // A NaN or infinite duration counts as zero, so the end equals the start; 5400.0004 s rounds
    // to 5400000 ms.
    const double seconds = std::isfinite(meet.metDuration) ? meet.metDuration : 0.0;
    return meet.metDate.addMSecs(qint64(std::llround(seconds * 1000.0)));
}

// What a meeting writes into its event, whether new or edited.
void applyFields(const MeetEntity &meet, platform::CalendarEvent &event)
{
    // Only title, notes, start and end are written; the calendar and repeat rules are left to the
    // callers.
    event.title = meet.metName;
    event.notes = meet.metDescription;
    event.startDate = meet.metDate;
    event.endDate = endOf(meet);
}

} // namespace

EventKitMeetRepositoryImpl::EventKitMeetRepositoryImpl(Options options)
    : EventKitMeetRepositoryImpl(sharedEventStore(), std::move(options))
{
}

EventKitMeetRepositoryImpl::EventKitMeetRepositoryImpl(std::shared_ptr<EventKitStoring> eventStore, Options options)
    : m_eventStore(std::move(eventStore))
    , m_options(std::move(options))
    , m_categoryName(QString(MeetConfigEnum::loggerSubsystem + QLatin1Char('.') + m_options.loggerCategory).toUtf8())
    , m_logger(std::make_unique<QLoggingCategory>(m_categoryName.constData()))
{
}

std::shared_ptr<EventKitStoring> EventKitMeetRepositoryImpl::sharedEventStore()
{
    // Made once per process, on the first call, even when several threads call at once.
    static const std::shared_ptr<EventKitStoring> store =
        std::make_shared<LiveEventKitStore>(std::make_shared<platform::CalendarStore>());
    return store;
}

QDateTime EventKitMeetRepositoryImpl::currentMoment() const
{
    // An injected clock's time is converted to UTC like the system one.
    return m_options.now ? m_options.now().toUTC() : QDateTime::currentDateTimeUtc();
}

std::optional<MeetError> EventKitMeetRepositoryImpl::requestAccessIfNeeded()
{
    const int status = m_eventStore->authorizationStatus();
    qCInfo(logger()).noquote() << QStringLiteral("Authorization status: %1").arg(EventKitAuthorizationStatus::name(status));
    // Full access passes; a never-decided status asks once; restricted, denied, write-only and any
    // other code fail as access denied.
    if (status == EventKitAuthorizationStatus::fullAccess)
        return std::nullopt;
    if (status == EventKitAuthorizationStatus::notDetermined) {
        auto answer = m_eventStore->requestFullAccessToEvents();
        // A failed request returns the store's own error rather than accessDenied.
        if (auto *failure = std::get_if<EventKitStoreError>(&answer))
            return MeetError(*failure);
        const bool granted = std::get<bool>(answer);
        qCInfo(logger()).noquote() << QStringLiteral("Access request result: %1").arg(granted ? 1 : 0);
        if (granted)
            return std::nullopt;
        return MeetError(EventKitMeetRepositoryError::accessDenied());
    }
    qCCritical(logger()).noquote() << QStringLiteral("Access denied, status: %1").arg(EventKitAuthorizationStatus::name(status));
    return MeetError(EventKitMeetRepositoryError::accessDenied());
}

MeetResult<QList<MeetEntity>> EventKitMeetRepositoryImpl::fetchAllMeets()
{
    if (auto denied = requestAccessIfNeeded())
        return *denied;
    std::vector<platform::CalendarInfo> visible;
    // Calendars listed in hiddenCalendarIdentifiers are left out of both the query and the window
    // key.
    for (platform::CalendarInfo &calendar : m_eventStore->calendars(EventKitEntityType::event)) {
        if (!m_options.hiddenCalendarIdentifiers.contains(calendar.identifier))
            visible.push_back(std::move(calendar));
    }
    const QDateTime now = currentMoment();
    // With the defaults, at 10:00 the window runs from 10:00 yesterday to 10:00 fourteen days on;
    // an end that cannot be computed falls back to now.
    const QDateTime start = shifted(now, -m_options.daysBehind, m_options.calendar).value_or(now);
    const QDateTime end = shifted(now, m_options.daysAhead, m_options.calendar).value_or(now);

    // Asked before the query: a change after it moves the count, so what is
    // kept under it is never older than the files it names.
    const std::optional<quint64> changeCount = m_eventStore->changeCount();
    // Calendars enter the key in the store's order, so the same calendars listed in another order
    // make a different key.
    WindowKey key{m_eventStore, changeCount.value_or(0), start, end, {}};
    for (const platform::CalendarInfo &calendar : visible)
        key.calendars.append(calendar.identifier);
    // With no change count nothing is read from or written to the kept window.
    if (changeCount) {
        if (auto kept = keptWindow(key))
            return *kept;
    }

    const auto events = m_eventStore->events(m_eventStore->predicateForEvents(start, end, visible));
    QList<MeetEntity> meets;
    meets.reserve(qsizetype(events.size()));
    for (const platform::CalendarEvent &event : events) {
        const auto info = EventKitMeetMapper::recurrenceInfo(event);
        meets.append(EventKitMeetMapper::toMeetEntity(event, info.frequency, info.weekdays));
    }
    // Replaces whatever window was kept before; only one is ever kept.
    if (changeCount)
        keepWindow(std::move(key), meets);
    return meets;
}

namespace {

// The meetings of the last window read, shared by every repository of the
// process (repositories are made per use), kept while the store reports no
// change: a day switch over unchanged calendars maps no event again.
struct KeptWindow
{
    // Guards key and meets, which repositories on every thread share.
    std::mutex mutex;
    std::optional<EventKitMeetRepositoryImpl::WindowKey> key;
    QList<MeetEntity> meets;
};

KeptWindow &keptWindowOfProcess()
{
    static KeptWindow kept;
    return kept;
}

} // namespace

bool EventKitMeetRepositoryImpl::WindowKey::operator==(const WindowKey &other) const
{
    // owner_before failing both ways means both keys watch the same store; a key whose store is
    // gone never matches, so a destroyed store's window is not returned.
    return !store.owner_before(other.store) && !other.store.owner_before(store) && !store.expired()
           && changeCount == other.changeCount && start == other.start && end == other.end
           && calendars == other.calendars;
}

std::optional<QList<MeetEntity>> EventKitMeetRepositoryImpl::keptWindow(const WindowKey &key)
{
    KeptWindow &kept = keptWindowOfProcess();
    std::lock_guard lock(kept.mutex);
    if (kept.key && *kept.key == key)
        return kept.meets;
    return std::nullopt;
}

void EventKitMeetRepositoryImpl::keepWindow(WindowKey key, const QList<MeetEntity> &meets)
{
    KeptWindow &kept = keptWindowOfProcess();
    std::lock_guard lock(kept.mutex);
    kept.key = std::move(key);
    kept.meets = meets;
}

MeetResult<MeetEntity> EventKitMeetRepositoryImpl::create(const MeetEntity &meet)
{
    if (auto denied = requestAccessIfNeeded())
        return *denied;
    std::optional<platform::CalendarInfo> calendar;
    // A configured calendar the store no longer finds falls back silently to the store's default
    // for new events.
    if (m_options.defaultCalendarIdentifier)
        calendar = m_eventStore->calendar(*m_options.defaultCalendarIdentifier);
    if (!calendar)
        calendar = m_eventStore->defaultCalendarForNewEvents();
    if (!calendar)
        return MeetError(EventKitMeetRepositoryError::saveFailed(errorNoDefaultCalendar()));

    platform::CalendarEvent event = m_eventStore->makeEvent();
    applyFields(meet, event);
    event.calendar = calendar;
    EventKitMeetMapper::applyRecurrence(meet.metRecurrenceFrequency, meet.metRecurringWeekdays, event,
                                        m_options.calendar);
    // The returned meeting is mapped from the saved event, so its id comes from what the store
    // gave the event.
    if (auto failure = m_eventStore->save(event, EventKitSpan::thisEvent))
        return MeetError(EventKitMeetRepositoryError::saveFailed(failure->localizedDescription));
    return EventKitMeetMapper::toMeetEntity(event, meet.metRecurrenceFrequency, meet.metRecurringWeekdays);
}

MeetResult<MeetEntity> EventKitMeetRepositoryImpl::update(const MeetEntity &meet)
{
    if (auto denied = requestAccessIfNeeded())
        return *denied;
    // Searched by the meeting's identifier and stable id, near its date, which the edit may have
    // moved.
    auto found = occurrence(meet.metOriginalIdentifier, meet.metDate, meet.metId);
    if (!found)
        return MeetError(EventKitMeetRepositoryError::eventNotFound());
    platform::CalendarEvent event = std::move(*found);
    applyFields(meet, event);

    // The repeat choice is a lossy reading of the event's rule: only a changed
    // choice replaces the rule, so an unchanged one keeps its interval, end
    // and days. A changed choice on a series applies from this occurrence on.
    EventKitSpan span = EventKitSpan::thisEvent;
    const EventKitMeetMapper::RecurrenceInfo chosen{meet.metRecurrenceFrequency, meet.metRecurringWeekdays};
    // Example: a series every two weeks on Monday reads as weekly {Monday}; saving weekly {Monday}
    // keeps that rule, while choosing daily replaces it with a daily rule of interval 1 from this
    // occurrence on.
    if (EventKitMeetMapper::recurrenceInfo(event) != chosen) {
        if (event.hasRecurrenceRules())
            span = EventKitSpan::futureEvents;
        // Every rule is cleared, not only the first one that was read.
        event.recurrenceRules.clear();
        EventKitMeetMapper::applyRecurrence(meet.metRecurrenceFrequency, meet.metRecurringWeekdays, event,
                                            m_options.calendar);
    }
    if (auto failure = m_eventStore->save(event, span))
        return MeetError(EventKitMeetRepositoryError::saveFailed(failure->localizedDescription));
    // The returned repeat choice is the meeting's, not read back from the saved rule.
    return EventKitMeetMapper::toMeetEntity(event, meet.metRecurrenceFrequency, meet.metRecurringWeekdays);
}

MeetResult<void> EventKitMeetRepositoryImpl::delete_(const MeetEntity &meet)
{
    if (auto denied = requestAccessIfNeeded())
        return *denied;
    auto found = occurrence(meet.metOriginalIdentifier, meet.metDate, meet.metId);
    if (!found)
        return MeetError(EventKitMeetRepositoryError::eventNotFound());
    std::optional<EventKitStoreError> failure;
    if (found->hasRecurrenceRules()) {
        // The identifier names the series' first occurrence: the whole series goes.
        const auto series = m_eventStore->event(meet.metOriginalIdentifier);
        // When the identifier finds no event, the found occurrence is removed together with the
        // occurrences after it.
        failure = m_eventStore->remove(series.value_or(*found), EventKitSpan::futureEvents);
    } else {
        failure = m_eventStore->remove(*found, EventKitSpan::thisEvent);
    }
    if (failure)
        return MeetError(EventKitMeetRepositoryError::saveFailed(failure->localizedDescription));
    return {};
}

MeetResult<QList<EventKitAccountCalendarsEntity>> EventKitMeetRepositoryImpl::listAvailableCalendars()
{
    if (auto denied = requestAccessIfNeeded())
        return *denied;
    return EventKitMeetMapper::buildAccountCalendars(m_eventStore->sources());
}

std::optional<platform::CalendarEvent> EventKitMeetRepositoryImpl::occurrence(const QString &identifier,
                                                                              const QDateTime &near,
                                                                              const QUuid &metId) const
{
    // The first search spans one local day either side of near.
    const auto from = shifted(near, -1, m_options.calendar);
    const auto to = shifted(near, 1, m_options.calendar);
    if (!from || !to)
        return m_eventStore->event(identifier);

    auto candidatesIn = [&](const QDateTime &start, const QDateTime &end) {
        std::vector<platform::CalendarEvent> candidates;
        // All calendars are searched, hidden ones included, and only events whose identifier
        // matches are kept.
        for (platform::CalendarEvent &event : m_eventStore->events(m_eventStore->predicateForEvents(start, end, std::nullopt))) {
            if (EventKitMeetMapper::originalIdentifier(event) == identifier)
                candidates.push_back(std::move(event));
        }
        return candidates;
    };
    auto byStableId = [&](std::vector<platform::CalendarEvent> &candidates) -> std::optional<platform::CalendarEvent> {
        for (platform::CalendarEvent &event : candidates) {
            if (EventKitMeetMapper::stableId(event) == metId)
                return std::move(event);
        }
        return std::nullopt;
    };

    // The meeting's own occurrence first: its stable identifier names it even
    // when the edit moved its start away from where it was.
    auto candidates = candidatesIn(*from, *to);
    if (auto own = byStableId(candidates))
        return own;
    const QDateTime now = currentMoment();
    // An occurrence moved more than a day by the edit is found here by the id of its old start:
    // Tuesday 10:00 moved to Friday is outside a day either side of Friday but inside the fetch
    // window.
    auto windowCandidates = candidatesIn(shifted(now, -m_options.daysBehind, m_options.calendar).value_or(now),
                                         shifted(now, m_options.daysAhead, m_options.calendar).value_or(now));
    if (auto own = byStableId(windowCandidates))
        return own;

    // Next, a near candidate starting at the same local minute as near.
    for (platform::CalendarEvent &event : candidates) {
        if (sameMinute(event.startDate, near, m_options.calendar))
            return std::move(event);
    }
    // Another occurrence of a series must never stand in for the one meant.
    const bool series = std::any_of(candidates.begin(), candidates.end(),
                                    [](const platform::CalendarEvent &e) { return e.hasRecurrenceRules(); });
    if (series)
        return std::nullopt;
    // Only non-recurring candidates get here; the first is taken even if its start differs by up
    // to a day.
    if (!candidates.empty())
        return std::move(candidates.front());
    auto event = m_eventStore->event(identifier);
    // A recurring event found by identifier is returned only when its own stable id is the
    // meeting's.
    if (event && event->hasRecurrenceRules() && EventKitMeetMapper::stableId(*event) != metId)
        return std::nullopt;
    return event;
}

} // namespace tollis::meetings
