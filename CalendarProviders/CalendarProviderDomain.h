#pragma once

#include "CalendarProviderEntity.h"
#include "ResultEntity.h"

namespace tollis::calendarproviders {

// The rules an account must pass before the registry stores it. Failures
// carry their reason in domainMessage; nothing is changed or stored.
class CalendarProviderDomain
{
public:
    CalendarProviderDomain() = delete;

    // capId, then capEmail, must not be blank once white space and line
    // breaks are trimmed. The record itself is not changed.
    [[nodiscard]] static ResultEntity validate(const CalendarProviderEntity &provider);

    // A kind that allows one account refuses a second one, whatever its id
    // and whether the first is enabled.
    [[nodiscard]] static ResultEntity canRegister(const CalendarProviderEntity &provider,
                                                  const CalendarProviderEntityList &among);
};

} // namespace tollis::calendarproviders
