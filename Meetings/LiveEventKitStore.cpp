/*
 * Adapts the platform calendar store to the EventKitStoring interface: each member forwards to the
 * shared CalendarStore and converts between the interface's types and the store's. Sources are
 * wrapped in objects that keep their own reference to the store, so they can still list their
 * calendars after the list that produced them is gone. Store errors become EventKitStoreError
 * values under the "tollis.calendarstore" domain, and the span enum is mapped onto the store's
 * own.
 */
#include "LiveEventKitStore.h"

#include "CalendarStore/CalendarAccess.h"
#include "CalendarStore/CalendarStore.h"

namespace tollis::meetings {

namespace {

// Holds a copy of one source's description and the store it came from. The entity type argument is
// ignored, and calendars are looked up by the source's identifier.
class LiveEventKitSource final : public EventKitSourceRepresentable
{
public:
    LiveEventKitSource(std::shared_ptr<platform::CalendarStore> store, platform::CalendarSource source)
        : m_store(std::move(store))
        , m_source(std::move(source))
    {
    }
    [[nodiscard]] QString sourceIdentifier() const override { return m_source.identifier; }
    [[nodiscard]] QString title() const override { return m_source.title; }
    [[nodiscard]] int sourceType() const override { return m_source.sourceType; }
    [[nodiscard]] std::vector<platform::CalendarInfo> calendars(EventKitEntityType) const override
    {
        return m_store->calendars(m_source.identifier);
    }

private:
    std::shared_ptr<platform::CalendarStore> m_store;
    platform::CalendarSource m_source;
};

// The store's error code is carried as an int next to its description.
EventKitStoreError storeError(const platform::CalendarStoreError &error)
{
    return EventKitStoreError{QStringLiteral("tollis.calendarstore"), int(error.code), error.description};
}

platform::CalendarSpan spanOf(EventKitSpan span)
{
    // Any span other than futureEvents, including values outside the enum, maps to ThisEvent.
    return span == EventKitSpan::futureEvents ? platform::CalendarSpan::FutureEvents : platform::CalendarSpan::ThisEvent;
}

} // namespace

QString EventKitAuthorizationStatus::name(int status)
{
    switch (status) {
    case notDetermined:
        return QStringLiteral("notDetermined");
    case restricted:
        return QStringLiteral("restricted");
    case denied:
        return QStringLiteral("denied");
    case fullAccess:
        return QStringLiteral("fullAccess");
    case writeOnly:
        return QStringLiteral("writeOnly");
    default:
        // A status without a name comes back as its decimal number, so 7 gives "7".
        return QString::number(status);
    }
}

LiveEventKitStore::LiveEventKitStore(std::shared_ptr<platform::CalendarStore> store)
    : m_store(std::move(store))
{
}

std::vector<std::shared_ptr<const EventKitSourceRepresentable>> LiveEventKitStore::sources() const
{
    std::vector<std::shared_ptr<const EventKitSourceRepresentable>> out;
    // Each source is moved out of the vector the store returned, which lives until the loop ends.
    for (platform::CalendarSource &source : m_store->sources())
        out.push_back(std::make_shared<LiveEventKitSource>(m_store, std::move(source)));
    return out;
}

// The entity type is ignored, so every calendar of the store is returned.
std::vector<platform::CalendarInfo> LiveEventKitStore::calendars(EventKitEntityType) const
{
    return m_store->calendars();
}

std::optional<platform::CalendarInfo> LiveEventKitStore::calendar(const QString &identifier) const
{
    return m_store->calendar(identifier);
}

std::optional<platform::CalendarInfo> LiveEventKitStore::defaultCalendarForNewEvents() const
{
    return m_store->defaultCalendarForNewEvents();
}

EventKitEventQuery LiveEventKitStore::predicateForEvents(const QDateTime &start, const QDateTime &end,
                                                         const std::optional<std::vector<platform::CalendarInfo>> &calendars) const
{
    // No calendars means no restriction. An empty list that is passed in becomes an empty
    // identifier list, which is kept distinct from no restriction.
    EventKitEventQuery query{start, end, std::nullopt};
    if (calendars) {
        query.calendarIdentifiers = QStringList();
        for (const platform::CalendarInfo &calendar : *calendars)
            query.calendarIdentifiers->append(calendar.identifier);
    }
    return query;
}

std::vector<platform::CalendarEvent> LiveEventKitStore::events(const EventKitEventQuery &query) const
{
    return m_store->events(query.start, query.end, query.calendarIdentifiers);
}

std::optional<platform::CalendarEvent> LiveEventKitStore::event(const QString &identifier) const
{
    return m_store->event(identifier);
}

std::optional<EventKitStoreError> LiveEventKitStore::save(platform::CalendarEvent &event, EventKitSpan span)
{
    if (auto error = m_store->save(event, spanOf(span)))
        return storeError(*error);
    return std::nullopt;
}

std::optional<EventKitStoreError> LiveEventKitStore::remove(const platform::CalendarEvent &event, EventKitSpan span)
{
    if (auto error = m_store->remove(event, spanOf(span)))
        return storeError(*error);
    return std::nullopt;
}

platform::CalendarEvent LiveEventKitStore::makeEvent() const
{
    return m_store->makeEvent();
}

std::optional<quint64> LiveEventKitStore::changeCount() const
{
    return m_store->changeCount();
}

int LiveEventKitStore::authorizationStatus() const
{
    // Access is judged for the store's root folder.
    return int(platform::CalendarAccess::status(m_store->rootPath()));
}

std::variant<bool, EventKitStoreError> LiveEventKitStore::requestFullAccessToEvents()
{
    const platform::CalendarAccessRequest answer = platform::CalendarAccess::requestFullAccess(m_store->rootPath());
    // An error takes precedence over the granted flag and carries code 0, since the answer gives
    // no code.
    if (answer.error)
        return EventKitStoreError{QStringLiteral("tollis.calendarstore"), 0, *answer.error};
    return answer.granted;
}

} // namespace tollis::meetings
