#pragma once

#include "UserEntity.h"

#include <ResultEntity.h>

namespace tollis::login {

// The rules a user profile must meet before it is stored.
class UserDomain
{
public:
    UserDomain() = delete;

    // Both names must hold more than white space; nothing else is checked
    // and the user is not changed.
    [[nodiscard]] static calendarproviders::ResultEntity validate(const UserEntity &user);
};

} // namespace tollis::login
