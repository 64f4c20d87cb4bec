/*
 * Hands out build-time values from `SecretsConfig.h` macros. The string values are kept in
 * function-local statics, built once on first call, and the sign-in configuration is assembled
 * from two of them.
 */
#include "Secrets.h"

#include "SecretsConfig.h"

namespace tollis::app {

QString Secrets::googleSignInClientId()
{
    // Trimmed once, when the static is first built, so stray whitespace in the build setting never
    // reaches a caller.
    static const QString value = QStringLiteral(TOLLIS_SECRETS_GOOGLE_CLIENT_ID).trimmed();
    return value;
}

QString Secrets::googleSignInClientSecret()
{
    static const QString value = QStringLiteral(TOLLIS_SECRETS_GOOGLE_CLIENT_SECRET).trimmed();
    return value;
}

login::GoogleSignInConfiguration Secrets::googleSignInConfiguration()
{
    login::GoogleSignInConfiguration configuration = login::GoogleSignInConfiguration::google(googleSignInClientId());
    configuration.clientSecret = googleSignInClientSecret();
    return configuration;
}

QString Secrets::apiBaseURL()
{
    static const QString value = QStringLiteral(TOLLIS_SECRETS_API_BASE_URL);
    return value;
}

QString Secrets::supportEmail()
{
    static const QString value = QStringLiteral(TOLLIS_SECRETS_SUPPORT_EMAIL).trimmed();
    return value;
}

bool Secrets::isNetworkLoggingEnabled()
{
    // A compile-time constant, returned directly with no caching.
    return TOLLIS_SECRETS_NETWORK_LOGGING;
}

} // namespace tollis::app
