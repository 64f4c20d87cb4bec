#pragma once

#include <QString>

namespace tollis::login {
struct UserEntity;
}

namespace tollis::app {

// The display values of a user that the sidebar profile chip shows: the
// first word of each name and the initials. Computed anew on every call.
class UserEntityDisplay
{
public:
    UserEntityDisplay() = delete;

    // The first piece of `name` split at spaces (only the space character
    // separates), empty pieces dropped; empty when there is none.
    [[nodiscard]] static QString firstWord(const QString &name);

    // The first user-perceived character of each first word, upper-cased
    // with full case mapping; "?" when both are empty.
    [[nodiscard]] static QString initials(const QString &firstName, const QString &lastName);

    [[nodiscard]] static QString firstWordOfFirstName(const login::UserEntity &user);
    [[nodiscard]] static QString firstWordOfLastName(const login::UserEntity &user);
    [[nodiscard]] static QString initials(const login::UserEntity &user);
    // The chip's name line: the two first words joined by a blank.
    [[nodiscard]] static QString nameLine(const login::UserEntity &user);
};

} // namespace tollis::app
