#include "APIError.h"

namespace tollis::networking {

QString APIErrorMessageEnum::describe(const APIError &error, const QString &notFoundMessage)
{
    switch (error.kind()) {
    case APIError::Kind::forbidden:
    case APIError::Kind::badRequest:
    case APIError::Kind::transport:
    case APIError::Kind::decoding:
        // Shown exactly as the client produced it, a server's raw body included.
        return error.text();
    case APIError::Kind::server:
        return QStringLiteral("error del servidor (%1)").arg(error.status());
    case APIError::Kind::unauthorized:
        return QStringLiteral("no autorizado");
    case APIError::Kind::notFound:
        return notFoundMessage;
    }
    return error.text();
}

} // namespace tollis::networking
