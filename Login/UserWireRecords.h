#pragma once

#include "UserEntity.h"

#include <JsonCoding.h>

#include <QString>

#include <nlohmann/json.hpp>

namespace tollis::login {

// The records of the backend's user endpoints, with the member names as the
// JSON keys. Requests always write every member; the response requires
// every member with its type.

// The body of POST "/v0/users".
struct CreateUserRequestDTO
{
    QString usrFirstName;
    QString usrLastName;
    QString usrEmail;
};

// The body of PUT "/v0/users/<id>": the names and e-mail of a user, whose
// identifier goes into the path only.
struct UpdateUserRequestDTO
{
    explicit UpdateUserRequestDTO(const UserEntity &user)
        : usrFirstName(user.usrFirstName)
        , usrLastName(user.usrLastName)
        , usrEmail(user.usrEmail)
    {
    }

    QString usrFirstName;
    QString usrLastName;
    QString usrEmail;
};

// The answer of both user endpoints.
struct UserResponseDTO
{
    QString usrId;
    QString usrFirstName;
    QString usrLastName;
    QString usrEmail;
    bool usrIsGoogleAccount = false;

    [[nodiscard]] UserEntity toUserEntity() const
    {
        return UserEntity{usrId, usrFirstName, usrLastName, usrEmail, usrIsGoogleAccount};
    }
};

inline void to_json(nlohmann::json &j, const CreateUserRequestDTO &record)
{
    j = nlohmann::json{{"usrFirstName", record.usrFirstName}, {"usrLastName", record.usrLastName}, {"usrEmail", record.usrEmail}};
}

inline void to_json(nlohmann::json &j, const UpdateUserRequestDTO &record)
{
    j = nlohmann::json{{"usrFirstName", record.usrFirstName}, {"usrLastName", record.usrLastName}, {"usrEmail", record.usrEmail}};
}

inline void from_json(const nlohmann::json &j, UserResponseDTO &record)
{
    j.at("usrId").get_to(record.usrId);
    j.at("usrFirstName").get_to(record.usrFirstName);
    j.at("usrLastName").get_to(record.usrLastName);
    j.at("usrEmail").get_to(record.usrEmail);
    // Only true or false: nlohmann refuses a number or a string here.
    j.at("usrIsGoogleAccount").get_to(record.usrIsGoogleAccount);
}

} // namespace tollis::login
