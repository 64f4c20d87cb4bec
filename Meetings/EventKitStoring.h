#pragma once

#include "CalendarStore/CalendarTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tollis::meetings {

// Codes of the calendar store that the meetings code passes and compares.
enum class EventKitEntityType { event = 0 };
enum class EventKitSpan { thisEvent = 0, futureEvents = 1 };

namespace EventKitAuthorizationStatus {
constexpr int notDetermined = 0;
constexpr int restricted = 1;
constexpr int denied = 2;
constexpr int fullAccess = 3;
constexpr int writeOnly = 4;
// "notDetermined", "restricted", …; the code as text for any other value.
[[nodiscard]] QString name(int status);
} // namespace EventKitAuthorizationStatus

// A failure of the calendar store, passed on unchanged.
struct EventKitStoreError
{
    QString domain;
    int code = 0;
    QString localizedDescription;
};

// An event query: the date range and the calendars (all when absent).
struct EventKitEventQuery
{
    QDateTime start;
    QDateTime end;
    std::optional<QStringList> calendarIdentifiers;
};

// A calendar account (a source of the calendar folder) as the calendar list reads it.
class EventKitSourceRepresentable
{
public:
    virtual ~EventKitSourceRepresentable() = default;
    [[nodiscard]] virtual QString sourceIdentifier() const = 0;
    [[nodiscard]] virtual QString title() const = 0;
    // 0 local, 1 Exchange, 2 CalDAV, 3 iCloud, 4 subscribed, 5 birthdays.
    [[nodiscard]] virtual int sourceType() const = 0;
    // The source's calendars; their order carries no meaning.
    [[nodiscard]] virtual std::vector<platform::CalendarInfo> calendars(EventKitEntityType type) const = 0;
};

// Everything the meetings code asks of the calendar store; the repository
// depends on this alone. Synchronous: callers run it on a worker thread.
class EventKitStoring
{
public:
    virtual ~EventKitStoring() = default;

    [[nodiscard]] virtual std::vector<std::shared_ptr<const EventKitSourceRepresentable>> sources() const = 0;
    [[nodiscard]] virtual std::vector<platform::CalendarInfo> calendars(EventKitEntityType type) const = 0;
    [[nodiscard]] virtual std::optional<platform::CalendarInfo> calendar(const QString &identifier) const = 0;
    [[nodiscard]] virtual std::optional<platform::CalendarInfo> defaultCalendarForNewEvents() const = 0;
    // An absent list stays absent (all calendars); an empty list stays empty.
    [[nodiscard]] virtual EventKitEventQuery
    predicateForEvents(const QDateTime &start, const QDateTime &end,
                       const std::optional<std::vector<platform::CalendarInfo>> &calendars) const = 0;
    [[nodiscard]] virtual std::vector<platform::CalendarEvent> events(const EventKitEventQuery &query) const = 0;
    [[nodiscard]] virtual std::optional<platform::CalendarEvent> event(const QString &identifier) const = 0;
    // Written at once. On success the event holds what the store gave it.
    [[nodiscard]] virtual std::optional<EventKitStoreError> save(platform::CalendarEvent &event, EventKitSpan span) = 0;
    [[nodiscard]] virtual std::optional<EventKitStoreError> remove(const platform::CalendarEvent &event,
                                                                   EventKitSpan span) = 0;
    [[nodiscard]] virtual platform::CalendarEvent makeEvent() const = 0;
    // A number that moves whenever the store sees a change in what it would
    // answer; while it stays the same, earlier answers still hold. Nothing
    // when the store cannot tell: then nothing may be kept.
    [[nodiscard]] virtual std::optional<quint64> changeCount() const { return std::nullopt; }
    // An EventKitAuthorizationStatus code.
    [[nodiscard]] virtual int authorizationStatus() const = 0;
    // The granted flag, or the request's own failure.
    [[nodiscard]] virtual std::variant<bool, EventKitStoreError> requestFullAccessToEvents() = 0;
};

} // namespace tollis::meetings
