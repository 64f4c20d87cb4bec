/*
 * Turns the account wiring's stop into a refusal text, and refuses an add action with it when
 * there are no use cases.
 */
#include "AddRefusal.h"

namespace tollis::app {

QString addRefusalReason(std::optional<TaskAccountWiring::Stop> stop)
{
    if (!stop)
        return qtTrId("tasks-add-refused-loading");
    switch (*stop) {
    case TaskAccountWiring::Stop::factoryFailed:
        return qtTrId("tasks-add-refused-stores");
    // These stops, and any value outside the listed ones, fall through to the no-profile reason.
    case TaskAccountWiring::Stop::none:
    case TaskAccountWiring::Stop::noUserStore:
    case TaskAccountWiring::Stop::noUser:
    case TaskAccountWiring::Stop::badUserId:
        break;
    }
    return qtTrId("tasks-add-refused-no-profile");
}

bool refusedWithoutUseCases(bool hasUseCases, std::optional<TaskAccountWiring::Stop> stop, PendingAction *action)
{
    if (hasUseCases)
        return false;
    // A null action still counts as refused.
    if (action)
        action->refuse(addRefusalReason(stop));
    return true;
}

} // namespace tollis::app
