#pragma once

#include "UserEntity.h"

#include <ResultEntity.h>

#include <Defaults/Defaults.h>

namespace tollis::login {

// The store of the current user: its JSON bytes as a data value under one
// key of the standard defaults. Keeps nothing in memory; every read decodes
// the stored bytes anew.
class UserDatabase
{
public:
    static inline const QString userDefaultsKey = QStringLiteral("Login.UserDatabase.currentUser");

    explicit UserDatabase(platform::Defaults userDefaults = platform::Defaults::standard());

    // A store over the application's standard defaults; always succeeds.
    [[nodiscard]] static calendarproviders::ResultEntity make();

    [[nodiscard]] calendarproviders::ResultEntity save(const UserEntity &user) const;
    // `data` is the stored UserEntity.
    [[nodiscard]] calendarproviders::ResultEntity get() const;
    // "delete" is taken by the language.
    [[nodiscard]] calendarproviders::ResultEntity delete_() const;

    [[nodiscard]] const platform::Defaults &userDefaults() const { return m_userDefaults; }

private:
    platform::Defaults m_userDefaults;
};

} // namespace tollis::login
