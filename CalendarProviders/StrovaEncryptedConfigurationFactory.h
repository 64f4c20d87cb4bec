#pragma once

#include "ResultEntity.h"
#include "StrovaConfiguration.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tollis::calendarproviders {

// Builds the configuration of one encrypted store from its keychain
// service: the file "<service>.strova" in the application-support folder,
// the store's key (made on first use), schema version and migration block.
// Creates no folder and no file and opens nothing.
class StrovaEncryptedConfigurationFactory
{
public:
    StrovaEncryptedConfigurationFactory() = delete;

    // Success: `data` is a StrovaConfiguration. Failure: the key store's
    // message, or "Failed to prepare the encryption key", in
    // `infrastructureMessage`. `objectSchema` lists the statements that
    // create the store's tables (see StrovaConfiguration).
    [[nodiscard]] static ResultEntity make(const QString &keychainService, quint64 schemaVersion,
                                           StrovaMigrationBlock migrationBlock,
                                           const QStringList &objectSchema = {});

    // Where the store of a keychain service lives; nothing when the service
    // is not usable as a file name.
    [[nodiscard]] static std::optional<QString> fileURL(const QString &keychainService);

    // Sets the service's store aside (see StrovaDatabaseOpener::setAside),
    // so that the next make() starts a new store with a new key: what a
    // screen offers with the failure of a store whose key is missing.
    [[nodiscard]] static ResultEntity setStoreAside(const QString &keychainService);
};

} // namespace tollis::calendarproviders
