#pragma once

#include <QByteArray>
#include <QString>

#include <variant>

namespace tollis::login {

// The application's one current user: a local profile, or the account the
// backend knows after a Google sign-in.
struct UserEntity
{
    QString usrId = newUserId();
    QString usrFirstName;
    QString usrLastName;
    QString usrEmail;
    bool usrIsGoogleAccount = false;

    friend bool operator==(const UserEntity &, const UserEntity &) = default;

    // A new random UUID in upper-case 8-4-4-4-12 form.
    [[nodiscard]] static QString newUserId();

    // The stored form: one compact JSON object with all five members.
    [[nodiscard]] QByteArray toJson() const;
    // Lenient about absence, strict about types: a missing or null member
    // takes its default (a new identifier for "usrId"); a member of another
    // type, or anything but an object, gives the reason it cannot be read.
    [[nodiscard]] static std::variant<UserEntity, QString> fromJson(const QByteArray &json);
};

} // namespace tollis::login
