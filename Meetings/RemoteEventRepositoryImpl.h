#pragma once

#include "MeetRepository.h"

#include "APIClient.h"

#include <QString>

namespace tollis::meetings {

// A failed backend request, with the Spanish text the user is shown.
struct RemoteEventRepositoryError
{
    enum class Kind { endpointFailed };
    Kind kind = Kind::endpointFailed;
    QString text;

    [[nodiscard]] static RemoteEventRepositoryError endpointFailed(QString message)
    {
        return {Kind::endpointFailed, std::move(message)};
    }
    friend bool operator==(const RemoteEventRepositoryError &, const RemoteEventRepositoryError &) = default;
};

// The signed-in user's backend events at "/v0/events", as meetings. Every
// failure is a RemoteEventRepositoryError whose text is the client's
// description of the failure ("evento no encontrado" for a 404).
class RemoteEventRepositoryImpl final : public MeetRepository
{
public:
    explicit RemoteEventRepositoryImpl(networking::APIClient client);

    // Every event the backend lists, in its order; one unreadable event
    // fails the whole list.
    [[nodiscard]] MeetResult<QList<MeetEntity>> fetchAllMeets() override;
    // The meeting built from the backend's answer, not from the argument.
    [[nodiscard]] MeetResult<MeetEntity> create(const MeetEntity &meet) override;
    [[nodiscard]] MeetResult<MeetEntity> update(const MeetEntity &meet) override;
    [[nodiscard]] MeetResult<void> delete_(const MeetEntity &meet) override;

    static constexpr const char *path = "/v0/events";
    static constexpr const char *errorNotFound = "evento no encontrado";

    // "/v0/events/<id>" with the id percent-encoded as one path segment, so
    // that an id from the server cannot reach another path. Nothing for
    // "", "." and "..", which name no event but the collection or a parent.
    [[nodiscard]] static std::optional<QString> eventPath(const QString &originalIdentifier);

private:
    networking::APIClient m_client;
};

} // namespace tollis::meetings
