/*
 * Passes each registry call straight to the account store it owns; only create adds a rule of its
 * own, refusing an id the store already holds.
 */
#include "LocalRegistryRepositoryImpl.h"

namespace tollis::calendarproviders {

LocalRegistryRepositoryImpl::LocalRegistryRepositoryImpl(CalendarProviderDatabase database)
    : m_database(std::move(database))
{
}

ResultEntity LocalRegistryRepositoryImpl::create(const CalendarProviderEntity &provider)
{
    if (m_database.getOne(provider.capId).result)
        return ResultEntity::infrastructureFailure(QStringLiteral("A provider is already registered with that id"));
    // The same save also serves update, so create and update differ only in the look-up above.
    return m_database.save(provider);
}

ResultEntity LocalRegistryRepositoryImpl::update(const CalendarProviderEntity &provider)
{
    return m_database.save(provider);
}

ResultEntity LocalRegistryRepositoryImpl::remove(const QString &id)
{
    return m_database.remove(id);
}

ResultEntity LocalRegistryRepositoryImpl::getOne(const QString &id)
{
    return m_database.getOne(id);
}

ResultEntity LocalRegistryRepositoryImpl::getAll()
{
    return m_database.getAll();
}

} // namespace tollis::calendarproviders
