/*
 * Stores refresh tokens as keychain items under one service, one item per client identifier, and
 * hands out one shared store for the process.
 */
#include "KeychainRefreshTokenStore.h"

#include "LoginLog.h"

#include <Keychain/Keychain.h>

namespace tollis::login {

using platform::Keychain;

RefreshTokenStore::Loaded KeychainRefreshTokenStore::load(const QString &clientID)
{
    const auto read = Keychain::read(service, clientID);
    Loaded loaded;
    // A read error leaves ok false, so the caller can tell a failed read from an absent token.
    if (read.failed()) {
        loaded.error = read.errorText;
        return loaded;
    }
    loaded.ok = true;
    // Nothing found still counts as success, just without a token.
    if (read.found())
        loaded.token = QString::fromUtf8(read.data);
    return loaded;
}

bool KeychainRefreshTokenStore::save(const QString &clientID, const QString &refreshToken)
{
    const auto written = Keychain::save(service, clientID, refreshToken.toUtf8(), QStringLiteral("Tollis Google sign-in"));
    if (!written.ok)
        qCWarning(tollisLogin) << "Keychain write failed:" << written.errorText;
    return written.ok;
}

bool KeychainRefreshTokenStore::remove(const QString &clientID)
{
    const auto removed = Keychain::remove(service, clientID);
    if (!removed.ok)
        qCWarning(tollisLogin) << "Keychain removal failed:" << removed.errorText;
    return removed.ok;
}

std::shared_ptr<RefreshTokenStore> defaultRefreshTokenStore()
{
    // A function-local static: created on the first call, then the same instance is returned to
    // every caller.
    static const auto store = std::make_shared<KeychainRefreshTokenStore>();
    return store;
}

} // namespace tollis::login
