#pragma once

#include "PendingAction.h"
#include "TaskAccountWiring.h"

#include <QString>

#include <optional>

namespace tollis::app {

// Why an add row's name cannot be added while the account has no task use
// cases, as the row shows it under the name it keeps: no account load has
// ended yet (`stop` absent), there is no profile to file it under, or the
// profile's task stores could not be opened.
[[nodiscard]] QString addRefusalReason(std::optional<TaskAccountWiring::Stop> stop);

// Refuses `action` with that reason when there are no use cases to add
// with; true when it did.
bool refusedWithoutUseCases(bool hasUseCases, std::optional<TaskAccountWiring::Stop> stop, PendingAction *action);

} // namespace tollis::app
