/*
 * Builds an encrypted store's configuration from its keychain service name and finds where that
 * store's file lives. fileURL maps the name to "<application-support folder>/<service>.strova".
 * make first gets the store's key from the key store, then fills in the configuration.
 * setStoreAside works out the same path and passes it to the opener to move the store aside.
 */
#include "StrovaEncryptedConfigurationFactory.h"

#include "StrovaDatabaseOpener.h"
#include "StrovaEncryptionKeyStore.h"

#include "Paths/Paths.h"

namespace tollis::calendarproviders {

std::optional<QString> StrovaEncryptedConfigurationFactory::fileURL(const QString &keychainService)
{
    // Service names are our own constants; still, never let one leave the folder.
    if (keychainService.isEmpty() || keychainService.contains(QLatin1Char('/')) || keychainService.contains(QChar(0))
        || keychainService == QLatin1String(".") || keychainService == QLatin1String(".."))
        return std::nullopt;
    // For example, "calendar" gives "<folder>/calendar.strova", while "a/b", "." or ".." gave
    // nothing above.
    const QString folder = platform::Paths::applicationSupportDirectory();
    if (folder.isEmpty())
        return std::nullopt;
    return folder + QLatin1Char('/') + keychainService + QStringLiteral(".strova");
}

ResultEntity StrovaEncryptedConfigurationFactory::make(const QString &keychainService, quint64 schemaVersion,
                                                       StrovaMigrationBlock migrationBlock,
                                                       const QStringList &objectSchema)
{
    const ResultEntity keyResult = StrovaEncryptionKeyStore::loadOrCreateKey(keychainService);
    // A failed key result is never read for data, so the failure below passes on the key store's
    // own message when it has one.
    const std::optional<QByteArray> key = keyResult.result ? keyResult.dataAs<QByteArray>() : std::nullopt;
    if (!key) {
        return ResultEntity::infrastructureFailure(
            keyResult.databaseMessage.value_or(QStringLiteral("Failed to prepare the encryption key")));
    }
    // The configuration is built only after a key is in hand, so every successful result carries a
    // key.
    StrovaConfiguration configuration;
    configuration.filePath = fileURL(keychainService).value_or(QString());
    configuration.encryptionKey = *key;
    configuration.schemaVersion = schemaVersion;
    configuration.migrationBlock = std::move(migrationBlock);
    configuration.objectSchema = objectSchema;
    return ResultEntity::success(configuration);
}

ResultEntity StrovaEncryptedConfigurationFactory::setStoreAside(const QString &keychainService)
{
    const std::optional<QString> file = fileURL(keychainService);
    // An unusable service name never reaches the opener, so no file is touched.
    if (!file)
        return ResultEntity::databaseFailure(QStringLiteral("Setting the store aside failed (the store has no file location)"));
    return StrovaDatabaseOpener::setAside(*file);
}

} // namespace tollis::calendarproviders
