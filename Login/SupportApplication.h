#pragma once

#include "SupportRepository.h"

#include <memory>

namespace tollis::login {

// Validates a help message and sends it, trimmed, to the backend.
class SupportApplication
{
public:
    explicit SupportApplication(std::shared_ptr<SupportRepository> repository);

    // Blocks the calling worker thread while the message is sent.
    [[nodiscard]] calendarproviders::ResultEntity sendMessage(const QString &message) const;

private:
    std::shared_ptr<SupportRepository> m_repository;
};

} // namespace tollis::login
