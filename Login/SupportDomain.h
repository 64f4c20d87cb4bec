#pragma once

#include <ResultEntity.h>

#include <QString>

namespace tollis::login {

// The rule a help message must meet before it is sent.
class SupportDomain
{
public:
    SupportDomain() = delete;

    // Refuses a message of nothing but white space and line breaks.
    [[nodiscard]] static calendarproviders::ResultEntity validate(const QString &message);
};

} // namespace tollis::login
