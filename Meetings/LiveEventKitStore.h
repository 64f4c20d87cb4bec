/*
 * Declares the EventKitStoring implementation backed by a platform::CalendarStore held through a
 * shared pointer. Every override is a pass-through, and store() lets callers reach the same store
 * directly.
 */
#pragma once

#include "EventKitStoring.h"

#include <memory>

namespace tollis::platform {
// A forward declaration is enough because the header only names the type inside shared_ptr.
class CalendarStore;
}

namespace tollis::meetings {

// EventKitStoring over the calendar folder: each member is one call into the
// calendar store. Copies share the one store.
class LiveEventKitStore final : public EventKitStoring
{
public:
    // The store must not be null, because every member dereferences it without a check.
    explicit LiveEventKitStore(std::shared_ptr<platform::CalendarStore> store);

    [[nodiscard]] std::vector<std::shared_ptr<const EventKitSourceRepresentable>> sources() const override;
    [[nodiscard]] std::vector<platform::CalendarInfo> calendars(EventKitEntityType type) const override;
    [[nodiscard]] std::optional<platform::CalendarInfo> calendar(const QString &identifier) const override;
    [[nodiscard]] std::optional<platform::CalendarInfo> defaultCalendarForNewEvents() const override;
    [[nodiscard]] EventKitEventQuery
    predicateForEvents(const QDateTime &start, const QDateTime &end,
                       const std::optional<std::vector<platform::CalendarInfo>> &calendars) const override;
    [[nodiscard]] std::vector<platform::CalendarEvent> events(const EventKitEventQuery &query) const override;
    [[nodiscard]] std::optional<platform::CalendarEvent> event(const QString &identifier) const override;
    [[nodiscard]] std::optional<EventKitStoreError> save(platform::CalendarEvent &event, EventKitSpan span) override;
    [[nodiscard]] std::optional<EventKitStoreError> remove(const platform::CalendarEvent &event,
                                                           EventKitSpan span) override;
    [[nodiscard]] platform::CalendarEvent makeEvent() const override;
    [[nodiscard]] std::optional<quint64> changeCount() const override;
    [[nodiscard]] int authorizationStatus() const override;
    [[nodiscard]] std::variant<bool, EventKitStoreError> requestFullAccessToEvents() override;

    // Returns a reference to the held pointer, valid only while this object lives; copy the
    // pointer to keep the store.
    [[nodiscard]] const std::shared_ptr<platform::CalendarStore> &store() const { return m_store; }

private:
    std::shared_ptr<platform::CalendarStore> m_store;
};

} // namespace tollis::meetings
