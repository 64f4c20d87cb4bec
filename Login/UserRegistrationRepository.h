#pragma once

#include "UserEntity.h"

#include <ResultEntity.h>

namespace tollis::login {

// The backend's record of the signed-in Google user. On success `data` is
// the UserEntity the backend answered with.
class UserRegistrationRepository
{
public:
    virtual ~UserRegistrationRepository() = default;

    // "register" is taken by the language.
    [[nodiscard]] virtual calendarproviders::ResultEntity register_(const UserEntity &user) = 0;
    [[nodiscard]] virtual calendarproviders::ResultEntity update(const UserEntity &user) = 0;
};

} // namespace tollis::login
