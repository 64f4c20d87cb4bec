/*
 * Implements UserRepository by forwarding each call unchanged to the UserDatabase it owns and
 * returning that database's result as is.
 */
#include "LocalUserRepositoryImpl.h"

namespace tollis::login {

using calendarproviders::ResultEntity;

LocalUserRepositoryImpl::LocalUserRepositoryImpl(UserDatabase database)
    : m_database(std::move(database))
{
}

ResultEntity LocalUserRepositoryImpl::get()
{
    return m_database.get();
}

ResultEntity LocalUserRepositoryImpl::save(const UserEntity &user)
{
    return m_database.save(user);
}

ResultEntity LocalUserRepositoryImpl::delete_()
{
    return m_database.delete_();
}

} // namespace tollis::login
