#pragma once

#include "UserEntity.h"

#include <ResultEntity.h>

namespace tollis::login {

// Reads, stores and removes the current user.
class UserRepository
{
public:
    virtual ~UserRepository() = default;

    [[nodiscard]] virtual calendarproviders::ResultEntity get() = 0;
    [[nodiscard]] virtual calendarproviders::ResultEntity save(const UserEntity &user) = 0;
    // "delete" is taken by the language.
    [[nodiscard]] virtual calendarproviders::ResultEntity delete_() = 0;
};

} // namespace tollis::login
