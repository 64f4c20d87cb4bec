/*
 * Sends user creation and profile updates to the backend and turns each answer into a
 * ResultEntity. register_ and update each build their own request body and call the client. Both
 * then hand the outcome to toResultEntity. On success it returns the backend's user as a
 * UserEntity. On failure it first prints the console form and then returns an infrastructure
 * failure.
 */
#include "RemoteUserRegistrationRepositoryImpl.h"

#include "UserWireRecords.h"

#include <QUrl>

#include <cstdio>

namespace tollis::login {

using calendarproviders::ResultEntity;
using networking::APIError;
using networking::APIErrorMessageEnum;

namespace {

QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\\r");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\t");
        } else if (c.category() == QChar::Other_Control) {
            out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

} // namespace

RemoteUserRegistrationRepositoryImpl::RemoteUserRegistrationRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

ResultEntity RemoteUserRegistrationRepositoryImpl::register_(const UserEntity &user)
{
    const CreateUserRequestDTO body{user.usrFirstName, user.usrLastName, user.usrEmail};
    return toResultEntity(m_client.post<UserResponseDTO>(path, body), path);
}

ResultEntity RemoteUserRegistrationRepositoryImpl::update(const UserEntity &user)
{
    // Dots are unreserved and survive the encoding; as a whole segment "."
    // or ".." would climb the path, so they are sent escaped.
    QString segment = QString::fromLatin1(QUrl::toPercentEncoding(user.usrId));
    // An identifier of ".." becomes "%2E%2E", so the endpoint is /v0/users/%2E%2E.
    if (segment == QLatin1String(".") || segment == QLatin1String(".."))
        segment.replace(QLatin1Char('.'), QLatin1String("%2E"));
    const QString endpoint = path + QLatin1Char('/') + segment;
    return toResultEntity(m_client.put<UserResponseDTO>(endpoint, UpdateUserRequestDTO(user)), endpoint);
}

ResultEntity RemoteUserRegistrationRepositoryImpl::toResultEntity(const networking::APIResult<UserResponseDTO> &outcome,
                                                                  const QString &endpoint) const
{
    if (outcome.ok())
        return ResultEntity::success(outcome.value().toUserEntity());
    const QString line = errorEndpointFailed + QLatin1Char(' ') + endpoint + QStringLiteral(": ") + consoleForm(outcome.error());
    // The line is written and flushed at once, so it reaches standard output even when output is
    // buffered, e.g. "Fallo el endpoint /v0/users/42: server(503)".
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
    return ResultEntity::infrastructureFailure(APIErrorMessageEnum::describe(outcome.error(), errorNotFound));
}

QString RemoteUserRegistrationRepositoryImpl::consoleForm(const APIError &error)
{
    switch (error.kind()) {
    case APIError::Kind::forbidden:
        return QStringLiteral("forbidden(%1)").arg(quoted(error.text()));
    case APIError::Kind::badRequest:
        return QStringLiteral("badRequest(%1)").arg(quoted(error.text()));
    case APIError::Kind::server:
        // The status is printed as a bare number, without quotes.
        return QStringLiteral("server(%1)").arg(error.status());
    case APIError::Kind::transport:
        return QStringLiteral("transport(%1)").arg(quoted(error.text()));
    case APIError::Kind::decoding:
        return QStringLiteral("decoding(%1)").arg(quoted(error.text()));
    case APIError::Kind::unauthorized:
        return QStringLiteral("unauthorized");
    case APIError::Kind::notFound:
        return QStringLiteral("notFound");
    }
    // Only a kind value outside the listed cases reaches this line, and it yields empty text.
    return {};
}

} // namespace tollis::login
