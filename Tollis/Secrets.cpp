#include "Secrets.h"

#include "SecretsConfig.h"

namespace tollis::app {

QString Secrets::googleSignInClientId()
{
    static const QString value = QStringLiteral(TOLLIS_SECRETS_GOOGLE_CLIENT_ID).trimmed();
    return value;
}

QString Secrets::apiBaseURL()
{
    static const QString value = QStringLiteral(TOLLIS_SECRETS_API_BASE_URL);
    return value;
}

bool Secrets::isNetworkLoggingEnabled()
{
    return TOLLIS_SECRETS_NETWORK_LOGGING;
}

} // namespace tollis::app
