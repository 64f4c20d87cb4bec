#pragma once

#include "UserRegistrationRepository.h"

#include <APIClient.h>
#include <APIError.h>

namespace tollis::login {

struct UserResponseDTO;

// Registers the signed-in user (POST "/v0/users") and sends profile changes
// (PUT "/v0/users/<id>") through the backend client. Every failure also
// prints one line "Fallo el endpoint <path>: <error>" to standard output.
class RemoteUserRegistrationRepositoryImpl final : public UserRegistrationRepository
{
public:
    explicit RemoteUserRegistrationRepositoryImpl(networking::APIClient client);

    [[nodiscard]] calendarproviders::ResultEntity register_(const UserEntity &user) override;
    // The user's identifier came from the backend; it goes into the path as
    // one percent-encoded segment, so that it can never name another path.
    [[nodiscard]] calendarproviders::ResultEntity update(const UserEntity &user) override;

    // The console form of an error: its case name, then its carried value in
    // parentheses (texts quoted, with quotes, backslashes and control
    // characters escaped).
    [[nodiscard]] static QString consoleForm(const networking::APIError &error);

private:
    static inline const QString path = QStringLiteral("/v0/users");
    static inline const QString errorNotFound = QStringLiteral("usuario no encontrado");
    static inline const QString errorEndpointFailed = QStringLiteral("Fallo el endpoint");

    [[nodiscard]] calendarproviders::ResultEntity toResultEntity(const networking::APIResult<UserResponseDTO> &outcome,
                                                                 const QString &endpoint) const;

    networking::APIClient m_client;
};

} // namespace tollis::login
