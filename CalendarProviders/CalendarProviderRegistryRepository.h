#pragma once

#include "CalendarProviderEntity.h"
#include "ResultEntity.h"

namespace tollis::calendarproviders {

// Where the registered calendar accounts are kept. Synchronous; every
// operation answers with a ResultEntity and none throws.
class CalendarProviderRegistryRepository
{
public:
    virtual ~CalendarProviderRegistryRepository() = default;

    // `new`: refuses an id that is already stored.
    virtual ResultEntity create(const CalendarProviderEntity &provider) = 0;
    // Inserts or replaces by capId.
    virtual ResultEntity update(const CalendarProviderEntity &provider) = 0;
    // `delete`: succeeds also for an id that is not stored.
    virtual ResultEntity remove(const QString &id) = 0;
    // data: CalendarProviderEntity.
    virtual ResultEntity getOne(const QString &id) = 0;
    // data: CalendarProviderEntityList, in insertion order.
    virtual ResultEntity getAll() = 0;
};

} // namespace tollis::calendarproviders
