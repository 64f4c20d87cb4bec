#pragma once

#include "CalendarProviderEntity.h"
#include "ResultEntity.h"
#include "StrovaConfiguration.h"

#include <functional>

namespace tollis::calendarproviders {

// The encrypted store of the calendar accounts
// ("CalendarProviders.RegistryProvider.strova"). A plain value holding the
// store's configuration; every operation runs on the store's kept
// connection (StrovaDatabaseOpener::run) in at most one write transaction.
//
// Failures: a store that cannot be opened gives the opener's text (or
// "Failed to open the database") in infrastructureMessage; a failed write
// or read gives SQLite's description in databaseMessage.
class CalendarProviderDatabase
{
public:
    // Success: data is a CalendarProviderDatabase. Builds the configuration
    // (making the store's key on first use); opens nothing.
    [[nodiscard]] static ResultEntity make();

    explicit CalendarProviderDatabase(StrovaConfiguration configuration);

    // Insert-or-update by capId; an account keeps its place in the order.
    [[nodiscard]] ResultEntity save(const CalendarProviderEntity &provider) const;
    // Succeeds also when the id is not stored.
    [[nodiscard]] ResultEntity remove(const QString &id) const;
    // data: CalendarProviderEntity; not stored, or of an unknown kind:
    // domainMessage "No provider is registered with that id".
    [[nodiscard]] ResultEntity getOne(const QString &id) const;
    // data: CalendarProviderEntityList in insertion order; rows of an
    // unknown kind are left out.
    [[nodiscard]] ResultEntity getAll() const;

    // The table, for the configuration and for tests.
    static const QString createTableStatement;

private:
    [[nodiscard]] ResultEntity withStrova(const std::function<ResultEntity(StrovaDatabase &)> &operation) const;

    static inline const QString keychainService = QStringLiteral("CalendarProviders.RegistryProvider");
    static constexpr quint64 schemaVersion = 1;

    StrovaConfiguration m_configuration;
};

} // namespace tollis::calendarproviders
