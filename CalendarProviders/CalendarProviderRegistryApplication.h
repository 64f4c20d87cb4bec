#pragma once

#include "CalendarPermissionRepository.h"
#include "CalendarProviderRegistryRepository.h"

#include <memory>

namespace tollis::calendarproviders {

// The use cases of the calendar account registry: register, change,
// remove, fetch and list accounts, and ask for calendar access. Writes
// pass the account rules first. After every successful change and every
// successful listing the widget's enabled-kinds file is rewritten from the
// enabled accounts; when the accounts cannot be read it is left as it was.
//
// Build it per use over LocalRegistryRepositoryImpl on the store that
// CalendarProviderDatabase::make() returns; copies share the repositories.
// Everything but requestAccess() is quick; requestAccess() may block while
// the platform answers, so run it on a worker thread.
class CalendarProviderRegistryApplication
{
public:
    explicit CalendarProviderRegistryApplication(
        std::shared_ptr<CalendarProviderRegistryRepository> repository,
        std::shared_ptr<CalendarPermissionRepository> permissionRepository = nullptr);

    // `new`: validation, then the one-account-per-kind rule among the
    // stored accounts (refused when they cannot be read), then the write.
    [[nodiscard]] ResultEntity create(const CalendarProviderEntity &provider) const;
    // Validation, then insert-or-update; the one-per-kind rule does not apply.
    [[nodiscard]] ResultEntity update(const CalendarProviderEntity &provider) const;
    // `delete`: succeeds also for an id that is not stored.
    [[nodiscard]] ResultEntity remove(const QString &id) const;
    [[nodiscard]] ResultEntity getOne(const QString &id) const;
    // data: CalendarProviderEntityList.
    [[nodiscard]] ResultEntity getAll() const;
    [[nodiscard]] ResultEntity requestAccess(AccountProviderEnum provider) const;

private:
    void syncEnabledAccountsMirror() const;
    static void syncEnabledAccountsMirror(const CalendarProviderEntityList &providers);

    std::shared_ptr<CalendarProviderRegistryRepository> m_repository;
    std::shared_ptr<CalendarPermissionRepository> m_permissionRepository;
};

} // namespace tollis::calendarproviders
