#pragma once

// What the projects screen's tests share: a user stored as the application
// stores it, the account wiring pointed at the real local stores (the task
// reads of a chosen list can be held) and, for a Google user, at the
// in-memory backend through a token provider that can hold every request.
#include "TaskAccountWiring.h"

#include <LocalTaskBackend.h>
#include <RemoteTaskBackend.h>
#include <TaskRepository.h>
#include <TasksApplicationFactory.h>
#include <UserDatabase.h>

#include <Gate.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace tollis::app::test {

using tollis::test::Gate;

inline void storeUser(const login::UserEntity &user)
{
    ASSERT_TRUE(login::UserDatabase().save(user).result);
}

inline void forgetUser()
{
    ASSERT_TRUE(login::UserDatabase().delete_().result);
}

// A task repository over the real one whose reads of one list stop at a
// gate until the test opens it.
class HoldingTaskRepository final : public tasks::TaskRepository
{
public:
    explicit HoldingTaskRepository(std::shared_ptr<tasks::TaskRepository> inner)
        : m_inner(std::move(inner))
    {
    }

    // Reads of `talId` wait at `gate` from now on.
    void holdReadsOf(const QUuid &talId)
    {
        std::lock_guard lock(m_mutex);
        m_held = talId;
        gate.close();
    }
    void release() { gate.open(); }
    [[nodiscard]] int readsOf(const QUuid &talId) const
    {
        std::lock_guard lock(m_mutex);
        return m_reads.value(talId);
    }

    mutable Gate gate;

    tasks::ResultEntity new_(const tasks::TaskEntity &task) const override { return m_inner->new_(task); }
    tasks::ResultEntity update(const tasks::TaskEntity &task) const override { return m_inner->update(task); }
    tasks::ResultEntity close(const QUuid &id) const override { return m_inner->close(id); }
    tasks::ResultEntity open(const QUuid &id) const override { return m_inner->open(id); }
    tasks::ResultEntity setDueDate(const QUuid &id, const std::optional<QDateTime> &dueDate) const override
    {
        return m_inner->setDueDate(id, dueDate);
    }
    tasks::ResultEntity delete_(const QUuid &id) const override { return m_inner->delete_(id); }
    tasks::ResultEntity deleteCompleted(const QUuid &talId) const override { return m_inner->deleteCompleted(talId); }
    tasks::ResultEntity getOne(const QUuid &id) const override { return m_inner->getOne(id); }
    tasks::ResultEntity getAll(const QUuid &talId) const override
    {
        bool held = false;
        {
            std::lock_guard lock(m_mutex);
            ++m_reads[talId];
            held = m_held == talId;
        }
        if (held)
            gate.pass();
        return m_inner->getAll(talId);
    }

private:
    std::shared_ptr<tasks::TaskRepository> m_inner;
    mutable std::mutex m_mutex;
    QUuid m_held;
    mutable QHash<QUuid, int> m_reads;
};

// Every request of a backend client made with it waits at `gate`.
class HoldingTokenProvider final : public networking::AuthTokenProvider
{
public:
    HoldingTokenProvider(std::shared_ptr<Gate> gate, QString token)
        : m_gate(std::move(gate))
        , m_token(std::move(token))
    {
    }
    std::optional<QString> currentIDToken(std::stop_token) override
    {
        m_gate->pass();
        return m_token;
    }

private:
    std::shared_ptr<Gate> m_gate;
    QString m_token;
};

// The local use cases over the real stores, the task repository holdable,
// and the in-memory backend for Google users; wired in while it lives.
struct ProjectsAccounts
{
    tasks::test::LocalTaskBackend local;
    std::shared_ptr<HoldingTaskRepository> localTasks = std::make_shared<HoldingTaskRepository>(local.taskRepository);
    tasks::TasksApplicationFactory::Applications localApplications{
        tasks::ProjectsApplication(local.projectRepository, local.taskListRepository),
        tasks::TaskListsApplication(local.taskListRepository, local.projectRepository, localTasks),
        tasks::TasksApplication(localTasks, local.taskListRepository),
        tasks::DailyTasksApplication(local.dailyTaskRepository),
        tasks::BitacoraApplication(local.bitacoraRepository)};
    tasks::test::RemoteTaskBackend remote;
    // Requests of the Google user's client; open unless a test closes it.
    std::shared_ptr<Gate> backendGate = std::make_shared<Gate>();
    // What the Google user's client is given; the server's own by default.
    QString backendBase = remote.server->baseURL().toString();
    QString token = QString::fromStdString(remote.server->token());
    std::atomic<int> factoryCalls = 0;
    // The local stores cannot be opened (no keyring, a damaged file).
    std::atomic<bool> localStoresFail = false;
    TaskAccountWiring::Override wiring{seams()};

    TaskAccountWiring::Seams seams()
    {
        TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
        seams.apiBaseURL = [this] { return backendBase; };
        seams.makeTokenProvider = [this] { return std::make_shared<HoldingTokenProvider>(backendGate, token); };
        seams.makeApplications = [this](bool google, const std::optional<networking::APIClient> &client) {
            ++factoryCalls;
            if (google)
                return tasks::TasksApplicationFactory::make(true, client);
            if (localStoresFail)
                return tasks::ResultEntity::databaseFailure(QStringLiteral("No se pudo abrir la base de datos local"));
            return tasks::ResultEntity::success(localApplications);
        };
        return seams;
    }

    // A local user with the local backend's id.
    [[nodiscard]] login::UserEntity localUser() const
    {
        login::UserEntity user;
        user.usrId = local.userId.toString(QUuid::WithoutBraces).toUpper();
        user.usrFirstName = QStringLiteral("Ana");
        return user;
    }
    // A Google user, the one the backend's token stands for.
    [[nodiscard]] login::UserEntity googleUser() const
    {
        login::UserEntity user;
        user.usrId = remote.userId.toString(QUuid::WithoutBraces).toUpper();
        user.usrFirstName = QStringLiteral("Gabriel");
        user.usrIsGoogleAccount = true;
        return user;
    }
};

} // namespace tollis::app::test
