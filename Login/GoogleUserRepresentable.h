#pragma once

#include "GoogleProfileRepresentable.h"

#include <QString>

#include <optional>

namespace tollis::login {

// A read-only view of the signed-in Google user.
class GoogleUserRepresentable
{
public:
    virtual ~GoogleUserRepresentable() = default;

    // The Google account's identifier.
    [[nodiscard]] virtual std::optional<QString> userID() const = 0;
    // The user's profile, owned by the user; null when there is none.
    [[nodiscard]] virtual const GoogleProfileRepresentable *profileRepresentable() const = 0;
};

} // namespace tollis::login
