/*
 * Runs the account use cases. Each write first passes the CalendarProviderDomain rules, then calls
 * the repository, and after a success rewrites the widget's enabled-kinds file through
 * EnabledCalendarAccountsStore. Access requests go straight to the permission repository.
 */
#include "CalendarProviderRegistryApplication.h"

#include "CalendarProviderDomain.h"
#include "EnabledCalendarAccountsStore.h"
#include "EventKitPermissionRepositoryImpl.h"

#include <QSet>

namespace tollis::calendarproviders {

CalendarProviderRegistryApplication::CalendarProviderRegistryApplication(
    std::shared_ptr<CalendarProviderRegistryRepository> repository,
    std::shared_ptr<CalendarPermissionRepository> permissionRepository)
    : m_repository(std::move(repository))
    , m_permissionRepository(permissionRepository ? std::move(permissionRepository)
                                                  : std::make_shared<EventKitPermissionRepositoryImpl>())
{
}

ResultEntity CalendarProviderRegistryApplication::create(const CalendarProviderEntity &provider) const
{
    if (ResultEntity valid = CalendarProviderDomain::validate(provider); !valid.result)
        return valid;
    // The one-account-per-kind rule can only be judged on the real list: a
    // store that cannot be read refuses the registration rather than
    // letting a second account of a single-account kind in.
    const ResultEntity all = m_repository->getAll();
    // Without the list the rule cannot be judged, so getAll's own result is passed back.
    const std::optional<CalendarProviderEntityList> existing = all.dataAs<CalendarProviderEntityList>();
    if (!existing)
        return all;
    if (ResultEntity allowed = CalendarProviderDomain::canRegister(provider, *existing); !allowed.result)
        return allowed;
    // The mirror is rewritten only after a stored change; a refused or failed write leaves the
    // file as it was.
    ResultEntity created = m_repository->create(provider);
    if (created.result)
        syncEnabledAccountsMirror();
    return created;
}

ResultEntity CalendarProviderRegistryApplication::update(const CalendarProviderEntity &provider) const
{
    if (ResultEntity valid = CalendarProviderDomain::validate(provider); !valid.result)
        return valid;
    // update skips canRegister, because an edit of a stored single-account kind would otherwise be
    // refused by its own row.
    ResultEntity updated = m_repository->update(provider);
    if (updated.result)
        syncEnabledAccountsMirror();
    return updated;
}

ResultEntity CalendarProviderRegistryApplication::remove(const QString &id) const
{
    ResultEntity removed = m_repository->remove(id);
    if (removed.result)
        syncEnabledAccountsMirror();
    return removed;
}

ResultEntity CalendarProviderRegistryApplication::getOne(const QString &id) const
{
    return m_repository->getOne(id);
}

ResultEntity CalendarProviderRegistryApplication::getAll() const
{
    ResultEntity all = m_repository->getAll();
    // Listing also refreshes the mirror, from the list just read rather than from a second read.
    if (const auto providers = all.dataAs<CalendarProviderEntityList>())
        syncEnabledAccountsMirror(*providers);
    return all;
}

ResultEntity CalendarProviderRegistryApplication::requestAccess(AccountProviderEnum provider) const
{
    return m_permissionRepository->requestAccess(provider);
}

void CalendarProviderRegistryApplication::syncEnabledAccountsMirror() const
{
    // A re-read that fails says nothing about the accounts: keep the file
    // as it is rather than telling the widget there are none.
    const auto providers = m_repository->getAll().dataAs<CalendarProviderEntityList>();
    if (providers)
        syncEnabledAccountsMirror(*providers);
}

void CalendarProviderRegistryApplication::syncEnabledAccountsMirror(const CalendarProviderEntityList &providers)
{
    // Only enabled accounts count, and the set keeps each kind once: two enabled accounts of one
    // kind write one entry, and no enabled accounts write an empty array.
    QSet<AccountProviderEnum> kinds;
    for (const CalendarProviderEntity &provider : providers) {
        if (provider.capIsEnabled)
            kinds.insert(provider.capProvider);
    }
    // The save result is ignored; the write helper logs a failure, and the registry operation
    // still succeeds.
    EnabledCalendarAccountsStore::save(kinds);
}

} // namespace tollis::calendarproviders
