#pragma once

#include "SupportRepository.h"

#include <APIClient.h>

namespace tollis::login {

// Sends help messages to POST "/v0/support" through the backend client.
class RemoteSupportRepositoryImpl final : public SupportRepository
{
public:
    explicit RemoteSupportRepositoryImpl(networking::APIClient client);

    // Success carries no data; the backend's answer must still decode.
    [[nodiscard]] calendarproviders::ResultEntity send(const QString &message) override;

private:
    static inline const QString path = QStringLiteral("/v0/support");
    static inline const QString errorNotFound = QStringLiteral("endpoint de soporte no encontrado");

    networking::APIClient m_client;
};

} // namespace tollis::login
