#pragma once

#include <ResultEntity.h>

#include <QString>

namespace tollis::login {

// Delivers a help message to the backend.
class SupportRepository
{
public:
    virtual ~SupportRepository() = default;

    [[nodiscard]] virtual calendarproviders::ResultEntity send(const QString &message) = 0;
};

} // namespace tollis::login
