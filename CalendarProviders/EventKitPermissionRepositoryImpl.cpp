/*
 * Answers access requests by reading the calendar authorization status through an
 * EventStoreAuthorizing and asks the user only while that status is notDetermined. The live
 * implementation forwards to platform::CalendarAccess. Another implementation can be passed
 * through the second constructor, and a null one falls back to the live store.
 */
#include "EventKitPermissionRepositoryImpl.h"

#include "CalendarStore/CalendarAccess.h"

namespace tollis::calendarproviders {

namespace {

constexpr int notDetermined = 0;
constexpr int fullAccess = 3;

// The calendar folder as the system calendar: its state is the access
// state, and asking for access creates it.
class LiveEventStoreAuthorizing final : public EventStoreAuthorizing
{
public:
    // The platform status is cast to int so that it can be compared with the two constants above.
    int authorizationStatus() override { return static_cast<int>(platform::CalendarAccess::status()); }

    Request requestFullAccessToEvents() override
    {
        const platform::CalendarAccessRequest answer = platform::CalendarAccess::requestFullAccess();
        return Request{answer.granted, answer.error};
    }
};

} // namespace

EventKitPermissionRepositoryImpl::EventKitPermissionRepositoryImpl()
    : m_eventStore(std::make_unique<LiveEventStoreAuthorizing>())
{
}

EventKitPermissionRepositoryImpl::EventKitPermissionRepositoryImpl(std::unique_ptr<EventStoreAuthorizing> eventStore)
    : m_eventStore(eventStore ? std::move(eventStore) : std::make_unique<LiveEventStoreAuthorizing>())
{
}

ResultEntity EventKitPermissionRepositoryImpl::requestAccess(AccountProviderEnum /*provider*/)
{
    switch (m_eventStore->authorizationStatus()) {
    case fullAccess:
        return ResultEntity::success();
    // A request error takes precedence over the granted flag, and the error's own text replaces
    // the denied message.
    case notDetermined: {
        const EventStoreAuthorizing::Request answer = m_eventStore->requestFullAccessToEvents();
        if (answer.error)
            return ResultEntity::infrastructureFailure(*answer.error);
        return answer.granted ? ResultEntity::success() : ResultEntity::infrastructureFailure(accessDeniedMessage);
    }
    default:
        return ResultEntity::infrastructureFailure(accessDeniedMessage);
    }
}

} // namespace tollis::calendarproviders
