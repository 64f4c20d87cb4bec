/*
 * Refuses a help message that trims to nothing, such as "" or " \n\t", as a domain failure.
 */
#include "SupportDomain.h"

namespace tollis::login {

calendarproviders::ResultEntity SupportDomain::validate(const QString &message)
{
    if (message.trimmed().isEmpty())
        return calendarproviders::ResultEntity::domainFailure(QStringLiteral("The message cannot be empty"));
    return calendarproviders::ResultEntity::success();
}

} // namespace tollis::login
