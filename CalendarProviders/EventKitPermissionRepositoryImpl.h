#pragma once

#include "CalendarPermissionRepository.h"
#include "EventStoreAuthorizing.h"

#include <memory>

namespace tollis::calendarproviders {

// Access to the system calendar (the calendar folder): granted when full
// access is, asked for only while it is not determined, and "Calendar
// access was denied" for every other state. The status is read anew on
// every call.
class EventKitPermissionRepositoryImpl final : public CalendarPermissionRepository
{
public:
    // Over the calendar folder itself.
    EventKitPermissionRepositoryImpl();
    explicit EventKitPermissionRepositoryImpl(std::unique_ptr<EventStoreAuthorizing> eventStore);

    ResultEntity requestAccess(AccountProviderEnum provider) override;

private:
    static inline const QString accessDeniedMessage = QStringLiteral("Calendar access was denied");
    std::unique_ptr<EventStoreAuthorizing> m_eventStore;
};

} // namespace tollis::calendarproviders
