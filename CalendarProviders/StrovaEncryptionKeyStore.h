#pragma once

#include "ResultEntity.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tollis::calendarproviders {

// The 64-byte keys of the encrypted stores, one keyring item per store
// (service = the store's keychain service, account "StrovaEncryptionKey").
// A key is made only when its store does not exist yet (no file, or an
// empty one) and kept from then on. A keyring that fails, or a missing item
// for a store that holds data, is never answered with a new key, since that
// would lock the store's existing data away for good.
class StrovaEncryptionKeyStore
{
public:
    StrovaEncryptionKeyStore() = delete;

    static constexpr qsizetype keyLength = 64;
    static inline const QString defaultAccount = QStringLiteral("StrovaEncryptionKey");

    // Success: `data` is the key (QByteArray, 64 bytes). Failure: the
    // reason in `databaseMessage`; a missing item for a store file that
    // holds data names the item and the file. Concurrent first calls for
    // one service, in any processes, make exactly one key.
    [[nodiscard]] static ResultEntity loadOrCreateKey(const QString &service, const QString &account = defaultAccount);

private:
    struct LoadResult
    {
        enum class Kind { found, failure, notFound };
        Kind kind = Kind::notFound;
        QByteArray key;
        qint32 status = 0;
    };

    [[nodiscard]] static LoadResult load(const QString &service, const QString &account);
    [[nodiscard]] static std::optional<QByteArray> generateKey();
    static bool save(const QByteArray &key, const QString &service, const QString &account);
    [[nodiscard]] static ResultEntity fromLoad(const LoadResult &loaded);
};

} // namespace tollis::calendarproviders
