#pragma once

#include <APIClient.h>
#include <ResultEntity.h>
#include <TasksApplicationFactory.h>
#include <UserEntity.h>

#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace tollis::app {

// Which task use cases serve the current user: the stored user is read, its
// id parsed strictly as a UUID, a backend client made for a Google account
// (only from a base address with a scheme and a host), and the task factory
// asked for the five use cases (backend for Google, local stores otherwise).
// Every screen that shows task data (projects, the schedule's projects pane,
// the logbook) loads its account through this one type, on the worker pool,
// and applies the outcome on the main thread.
class TaskAccountWiring
{
public:
    TaskAccountWiring() = delete;

    // What the load reaches out to; tests point these at a user store of
    // their own, a loopback backend and a fixed token.
    struct Seams
    {
        // The user store (data: login::UserDatabase).
        std::function<calendarproviders::ResultEntity()> makeUserDatabase;
        // The backend's base address.
        std::function<QString()> apiBaseURL;
        // The bearer-token source of a Google account's client.
        std::function<std::shared_ptr<networking::AuthTokenProvider>()> makeTokenProvider;
        // The five use cases for an account kind (TasksApplicationFactory::make);
        // tests wrap the repositories to hold or fail calls.
        std::function<tasks::ResultEntity(bool isGoogleAccount, const std::optional<networking::APIClient> &)> makeApplications;
        bool networkLogging = false;
        networking::APIClientLimits limits;
    };

    // Where a load stopped; `none` when the use cases were made.
    enum class Stop { none, noUserStore, noUser, badUserId, factoryFailed };

    struct Loaded
    {
        Stop stop = Stop::none;
        // The stored user, once read.
        std::optional<login::UserEntity> user;
        // Its id, once it parsed (set before the factory runs).
        std::optional<QUuid> userId;
        // The use cases, when the factory made them.
        std::optional<tasks::TasksApplicationFactory::Applications> applications;
        // The factory's failure text (screens show none; logs and tests may).
        QString failure;

        [[nodiscard]] bool succeeded() const { return applications.has_value(); }
    };

    // Synchronous: opens the user store, the keyring and the local stores.
    // Run it on the worker pool.
    [[nodiscard]] static Loaded load(const Seams &seams);

    // The seams the application runs with: UserDatabase::make(),
    // Secrets::apiBaseURL(), a new GoogleAuthTokenProvider per client and the
    // request-log switch; or a test's, while an Override lives.
    [[nodiscard]] static Seams seams();

    // The backend client for `baseURL`, or none when it lacks a scheme or a
    // host. The client itself refuses anything but https (http on loopback).
    [[nodiscard]] static std::optional<networking::APIClient> makeClient(const QString &baseURL, const Seams &seams);

    // Replaces seams() while it lives (tests).
    class Override
    {
    public:
        explicit Override(Seams seams);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        std::optional<Seams> m_previous;
    };
};

} // namespace tollis::app
