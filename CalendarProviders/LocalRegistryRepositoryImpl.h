#pragma once

#include "CalendarProviderDatabase.h"
#include "CalendarProviderRegistryRepository.h"

namespace tollis::calendarproviders {

// The account repository over the encrypted account store.
class LocalRegistryRepositoryImpl final : public CalendarProviderRegistryRepository
{
public:
    explicit LocalRegistryRepositoryImpl(CalendarProviderDatabase database);

    // Refuses an id that is already stored ("A provider is already
    // registered with that id", infrastructureMessage); any other look-up
    // outcome goes on to the write.
    ResultEntity create(const CalendarProviderEntity &provider) override;
    ResultEntity update(const CalendarProviderEntity &provider) override;
    ResultEntity remove(const QString &id) override;
    ResultEntity getOne(const QString &id) override;
    ResultEntity getAll() override;

private:
    CalendarProviderDatabase m_database;
};

} // namespace tollis::calendarproviders
