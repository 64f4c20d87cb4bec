#pragma once

#include "AccountProviderEnum.h"
#include "ResultEntity.h"

namespace tollis::calendarproviders {

// How access to an account kind's calendars is asked for. The call may
// block while the platform answers: run it on a worker thread. It never
// fails outright: success when full access is granted, otherwise a
// failure with the reason in infrastructureMessage.
class CalendarPermissionRepository
{
public:
    virtual ~CalendarPermissionRepository() = default;
    virtual ResultEntity requestAccess(AccountProviderEnum provider) = 0;
};

} // namespace tollis::calendarproviders
