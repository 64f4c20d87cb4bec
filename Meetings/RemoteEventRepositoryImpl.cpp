/*
 * Talks to the backend's events endpoint through the API client and turns its replies into
 * meetings. Each call first builds its request body or event path, then sends one request and
 * converts the event in the answer. A client error, a body that cannot be encoded or an event that
 * cannot be converted becomes an endpointFailed error that carries its display text.
 */
#include "RemoteEventRepositoryImpl.h"

#include "CreateEventRequestDTO.h"
#include "EventResponseDTO.h"
#include "UpdateEventRequestDTO.h"

#include "APIError.h"

#include <QUrl>

#include <vector>

namespace tollis::meetings {

using networking::APIError;
using networking::APIErrorMessageEnum;
namespace APIErrorText = networking::APIErrorText;

namespace {

MeetError failed(const APIError &error)
{
    // describe is handed the text to use when the event is missing, so a 404 reads "evento no
    // encontrado".
    return RemoteEventRepositoryError::endpointFailed(
        APIErrorMessageEnum::describe(error, QString::fromUtf8(RemoteEventRepositoryImpl::errorNotFound)));
}

// A duration that cannot be sent, refused like a body the client cannot encode.
MeetError unencodable()
{
    return RemoteEventRepositoryError::endpointFailed(APIErrorText::encodingFailed);
}

MeetResult<MeetEntity> toMeet(const EventResponseDTO &event)
{
    // An event converts unless its duration in minutes overflows when turned into seconds; that
    // case is reported as a decoding error.
    if (auto meet = event.toMeetEntity())
        return std::move(*meet);
    return failed(APIError::decoding(QStringLiteral("evtDurationMinutes is too large to convert to seconds")));
}

} // namespace

RemoteEventRepositoryImpl::RemoteEventRepositoryImpl(networking::APIClient client)
    : m_client(std::move(client))
{
}

std::optional<QString> RemoteEventRepositoryImpl::eventPath(const QString &originalIdentifier)
{
    // Dots are unreserved, so "." and ".." survive encoding (and URL
    // libraries decode "%2E" again); as whole segments they climb the path.
    if (originalIdentifier.isEmpty() || originalIdentifier == QLatin1String(".")
        || originalIdentifier == QLatin1String(".."))
        return std::nullopt;
    // Percent-encoding turns "/" into "%2F", so the id "a/b" gives "/v0/events/a%2Fb", a single
    // segment.
    return QString::fromLatin1(path) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(originalIdentifier));
}

MeetResult<QList<MeetEntity>> RemoteEventRepositoryImpl::fetchAllMeets()
{
    const auto reply = m_client.get<std::vector<EventResponseDTO>>(QString::fromLatin1(path));
    if (!reply.ok())
        return failed(reply.error());
    QList<MeetEntity> meets;
    // The list keeps one entry per event. The loop returns at the first event that fails to
    // convert, and the events converted before it are dropped.
    meets.reserve(qsizetype(reply.value().size()));
    for (const EventResponseDTO &event : reply.value()) {
        auto meet = toMeet(event);
        if (!meet.ok())
            return meet.error();
        meets.append(std::move(meet).value());
    }
    return meets;
}

MeetResult<MeetEntity> RemoteEventRepositoryImpl::create(const MeetEntity &meet)
{
    const auto body = CreateEventRequestDTO::from(meet);
    if (!body)
        return unencodable();
    const auto reply = m_client.post<EventResponseDTO>(QString::fromLatin1(path), *body);
    if (!reply.ok())
        return failed(reply.error());
    return toMeet(reply.value());
}

MeetResult<MeetEntity> RemoteEventRepositoryImpl::update(const MeetEntity &meet)
{
    const auto body = UpdateEventRequestDTO::from(meet);
    if (!body)
        return unencodable();
    const auto eventAddress = eventPath(meet.metOriginalIdentifier);
    // An identifier with no usable path is reported as not found, and no request is sent.
    if (!eventAddress)
        return failed(APIError::notFound());
    const auto reply = m_client.put<EventResponseDTO>(*eventAddress, *body);
    if (!reply.ok())
        return failed(reply.error());
    return toMeet(reply.value());
}

MeetResult<void> RemoteEventRepositoryImpl::delete_(const MeetEntity &meet)
{
    // This uses the same identifier rule as update. Delete sends no body, so only the path can
    // fail before the request.
    const auto eventAddress = eventPath(meet.metOriginalIdentifier);
    if (!eventAddress)
        return failed(APIError::notFound());
    const auto reply = m_client.delete_(*eventAddress);
    if (!reply.ok())
        return failed(reply.error());
    return {};
}

} // namespace tollis::meetings
