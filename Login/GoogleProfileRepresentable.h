#pragma once

#include <QString>

#include <optional>

namespace tollis::login {

// A read-only view of the profile of the signed-in Google user.
class GoogleProfileRepresentable
{
public:
    virtual ~GoogleProfileRepresentable() = default;

    [[nodiscard]] virtual std::optional<QString> givenName() const = 0;
    [[nodiscard]] virtual std::optional<QString> familyName() const = 0;
    // The full name.
    [[nodiscard]] virtual QString name() const = 0;
    [[nodiscard]] virtual QString email() const = 0;
};

} // namespace tollis::login
