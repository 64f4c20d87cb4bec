/*
 * Checks a profile's first name and then its last name for text other than white space; the first
 * failure wins, so with both blank the first-name message is returned.
 */
#include "UserDomain.h"

namespace tollis::login {

using calendarproviders::ResultEntity;

ResultEntity UserDomain::validate(const UserEntity &user)
{
    if (user.usrFirstName.trimmed().isEmpty())
        return ResultEntity::domainFailure(QStringLiteral("The first name cannot be empty"));
    if (user.usrLastName.trimmed().isEmpty())
        return ResultEntity::domainFailure(QStringLiteral("The last name cannot be empty"));
    return ResultEntity::success();
}

} // namespace tollis::login
