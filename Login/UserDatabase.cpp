#include "UserDatabase.h"

#include <StrovaDatabase.h>

namespace tollis::login {

using calendarproviders::ResultEntity;

UserDatabase::UserDatabase(platform::Defaults userDefaults)
    : m_userDefaults(std::move(userDefaults))
{
}

ResultEntity UserDatabase::make()
{
    return ResultEntity::success(UserDatabase());
}

ResultEntity UserDatabase::save(const UserEntity &user) const
{
    // Text the encoder could only write changed is refused, as the
    // encrypted stores refuse it; the earlier user stays.
    for (const QString *text : {&user.usrId, &user.usrFirstName, &user.usrLastName, &user.usrEmail}) {
        if (const auto refused = calendarproviders::unstorableText(*text))
            return ResultEntity::databaseFailure(refused->description);
    }
    // Writing the file can fail too, and then the earlier user stays and
    // the caller learns of it.
    if (!m_userDefaults.setData(userDefaultsKey, user.toJson()))
        return ResultEntity::databaseFailure(QStringLiteral("The user could not be saved to the settings file"));
    return ResultEntity::success();
}

ResultEntity UserDatabase::get() const
{
    const auto stored = m_userDefaults.data(userDefaultsKey);
    if (!stored)
        return ResultEntity::domainFailure(QStringLiteral("No user is registered yet"));
    auto decoded = UserEntity::fromJson(*stored);
    if (const auto *problem = std::get_if<QString>(&decoded))
        return ResultEntity::databaseFailure(*problem);
    return ResultEntity::success(std::get<UserEntity>(std::move(decoded)));
}

ResultEntity UserDatabase::delete_() const
{
    if (!m_userDefaults.remove(userDefaultsKey))
        return ResultEntity::databaseFailure(QStringLiteral("The user could not be removed from the settings file"));
    return ResultEntity::success();
}

} // namespace tollis::login
