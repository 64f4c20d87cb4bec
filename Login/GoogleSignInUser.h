#pragma once

#include "GoogleUserRepresentable.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tollis::login {

// The profile claims of the signed-in user's ID token.
struct GoogleSignInProfile final : GoogleProfileRepresentable
{
    std::optional<QString> given;
    std::optional<QString> family;
    QString fullName;
    QString emailAddress;

    [[nodiscard]] std::optional<QString> givenName() const override { return given; }
    [[nodiscard]] std::optional<QString> familyName() const override { return family; }
    [[nodiscard]] QString name() const override { return fullName; }
    [[nodiscard]] QString email() const override { return emailAddress; }
};

// The sign-in client's user: who it is and the current ID token. The refresh
// token stays inside the client and its keychain item.
struct GoogleSignInUser final : GoogleUserRepresentable
{
    std::optional<QString> subject;
    std::optional<GoogleSignInProfile> profile;
    std::optional<QString> idToken;
    QDateTime idTokenExpiry;

    [[nodiscard]] std::optional<QString> userID() const override { return subject; }
    [[nodiscard]] const GoogleProfileRepresentable *profileRepresentable() const override
    {
        return profile ? &*profile : nullptr;
    }
};

} // namespace tollis::login
