/*
 * Checks a help message with SupportDomain and, when it passes, hands the trimmed text to the
 * repository; a refused message never reaches the repository.
 */
#include "SupportApplication.h"

#include "SupportDomain.h"

namespace tollis::login {

SupportApplication::SupportApplication(std::shared_ptr<SupportRepository> repository)
    : m_repository(std::move(repository))
{
}

calendarproviders::ResultEntity SupportApplication::sendMessage(const QString &message) const
{
    auto valid = SupportDomain::validate(message);
    if (!valid.result)
        return valid;
    return m_repository->send(message.trimmed());
}

} // namespace tollis::login
