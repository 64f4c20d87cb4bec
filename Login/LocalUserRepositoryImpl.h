#pragma once

#include "UserDatabase.h"
#include "UserRepository.h"

namespace tollis::login {

// The current user kept on this computer, through a UserDatabase.
class LocalUserRepositoryImpl final : public UserRepository
{
public:
    explicit LocalUserRepositoryImpl(UserDatabase database);

    [[nodiscard]] calendarproviders::ResultEntity get() override;
    [[nodiscard]] calendarproviders::ResultEntity save(const UserEntity &user) override;
    [[nodiscard]] calendarproviders::ResultEntity delete_() override;

private:
    UserDatabase m_database;
};

} // namespace tollis::login
