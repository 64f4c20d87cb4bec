/*
 * Wires the five remote repositories to a private in-memory server: the server is created for the
 * backend's user, and one APIClient points at its URL with a token provider that returns the
 * server's token. Member order matters, because members are built in declaration order: userId
 * before server, and server before client, which reads baseURL() and token(). In reverse, the
 * server is destroyed last, after the client and the repositories.
 */
#pragma once

#include "InMemoryTaskServer.h"
#include "RemoteBitacoraRepositoryImpl.h"
#include "RemoteDailyTaskRepositoryImpl.h"
#include "RemoteProjectRepositoryImpl.h"
#include "RemoteTaskListRepositoryImpl.h"
#include "RemoteTaskRepositoryImpl.h"

#include "APIClient.h"

#include <memory>

namespace tollis::tasks::test {

class FixedTokenProvider final : public networking::AuthTokenProvider
{
public:
    explicit FixedTokenProvider(QString token)
        : m_token(std::move(token))
    {
    }
    // Ignores the stop token and returns the same token every time, so every request passes the
    // server's bearer check.
    std::optional<QString> currentIDToken(std::stop_token) override { return m_token; }

private:
    QString m_token;
};

// The five remote repositories against an in-memory backend on 127.0.0.1.
struct RemoteTaskBackend
{
    QUuid userId = QUuid::createUuid();
    // The server's user is the backend's userId, so lists filtered by the token's user contain
    // records seeded with this id.
    std::unique_ptr<InMemoryTaskServer> server = std::make_unique<InMemoryTaskServer>(userId);
    networking::APIClient client{server->baseURL(),
                                 std::make_shared<FixedTokenProvider>(QString::fromStdString(server->token())), false};
    // All five repositories take the same client, so the server sees every request from them in
    // one log.
    std::shared_ptr<ProjectRepository> projectRepository = std::make_shared<RemoteProjectRepositoryImpl>(client);
    std::shared_ptr<TaskListRepository> taskListRepository = std::make_shared<RemoteTaskListRepositoryImpl>(client);
    std::shared_ptr<TaskRepository> taskRepository = std::make_shared<RemoteTaskRepositoryImpl>(client);
    std::shared_ptr<DailyTaskRepository> dailyTaskRepository = std::make_shared<RemoteDailyTaskRepositoryImpl>(client);
    std::shared_ptr<BitacoraRepository> bitacoraRepository = std::make_shared<RemoteBitacoraRepositoryImpl>(client);
};

} // namespace tollis::tasks::test
