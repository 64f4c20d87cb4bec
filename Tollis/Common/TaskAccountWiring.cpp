/*
 * Builds the task use cases for the stored user through a set of replaceable factories. seams()
 * returns the live factories, or a copy of the ones held by a living Override; a mutex guards that
 * shared slot so worker threads read it whole. load() walks a fixed chain of steps: user store,
 * stored user, id, optional backend client, factory. It records in Loaded.stop the first step that
 * failed and keeps whatever it read before that step.
 */
#include "TaskAccountWiring.h"

#include "Secrets.h"

#include <GoogleAuthTokenProvider.h>
#include <LocalUserRepositoryImpl.h>
#include <LoginApplication.h>
#include <UUIDText.h>
#include <UserDatabase.h>

#include <QUrl>

#include <mutex>

namespace tollis::app {

namespace {

// Guards `overridden` in seams() and in the Override constructor and destructor.
std::mutex seamsMutex;
// Empty means the live seams are used; only Override sets it.
std::optional<TaskAccountWiring::Seams> overridden;

TaskAccountWiring::Seams liveSeams()
{
    // `limits` stays default-constructed in the live seams.
    TaskAccountWiring::Seams seams;
    seams.makeUserDatabase = [] { return login::UserDatabase::make(); };
    seams.apiBaseURL = [] { return Secrets::apiBaseURL(); };
    seams.makeTokenProvider = [] { return std::make_shared<login::GoogleAuthTokenProvider>(); };
    seams.makeApplications = &tasks::TasksApplicationFactory::make;
    // Read once per seams() call, so the switch is fixed for everything built from that copy.
    seams.networkLogging = Secrets::isNetworkLoggingEnabled();
    return seams;
}

} // namespace

TaskAccountWiring::Seams TaskAccountWiring::seams()
{
    std::lock_guard lock(seamsMutex);
    // Returns a copy made under the lock. An Override ending while a load runs does not change the
    // seams that load already holds.
    return overridden ? *overridden : liveSeams();
}

TaskAccountWiring::Override::Override(Seams seams)
{
    std::lock_guard lock(seamsMutex);
    // The previous value is saved so nested Overrides unwind: the inner one's destructor restores
    // the outer's seams, provided they are destroyed in reverse order.
    m_previous = overridden;
    overridden = std::move(seams);
}

TaskAccountWiring::Override::~Override()
{
    std::lock_guard lock(seamsMutex);
    overridden = m_previous;
}

std::optional<networking::APIClient> TaskAccountWiring::makeClient(const QString &baseURL, const Seams &seams)
{
    const QUrl url(baseURL, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    std::shared_ptr<networking::AuthTokenProvider> tokenProvider =
        seams.makeTokenProvider ? seams.makeTokenProvider() : nullptr;
    return networking::APIClient(url, std::move(tokenProvider), seams.networkLogging, seams.limits);
}

TaskAccountWiring::Loaded TaskAccountWiring::load(const Seams &seams)
{
    Loaded loaded;
    const calendarproviders::ResultEntity made =
        seams.makeUserDatabase ? seams.makeUserDatabase() : calendarproviders::ResultEntity{};
    const std::optional<login::UserDatabase> database = made.result ? made.dataAs<login::UserDatabase>() : std::nullopt;
    if (!database) {
        loaded.stop = Stop::noUserStore;
        return loaded;
    }

    const login::LoginApplication login(std::make_shared<login::LocalUserRepositoryImpl>(*database), nullptr, nullptr);
    const calendarproviders::ResultEntity read = login.get();
    loaded.user = read.result ? read.dataAs<login::UserEntity>() : std::nullopt;
    if (!loaded.user) {
        loaded.stop = Stop::noUser;
        return loaded;
    }

    loaded.userId = tasks::UUIDText::parse(loaded.user->usrId);
    if (!loaded.userId) {
        loaded.stop = Stop::badUserId;
        return loaded;
    }

    std::optional<networking::APIClient> client;
    // Non-Google accounts, a missing address factory and a rejected address all leave `client`
    // empty. The factory below still runs with the empty client.
    if (loaded.user->usrIsGoogleAccount && seams.apiBaseURL)
        client = makeClient(seams.apiBaseURL(), seams);

    // Unlike the user store, a missing makeApplications falls back to the real factory rather than
    // stopping.
    const tasks::ResultEntity applications = seams.makeApplications
        ? seams.makeApplications(loaded.user->usrIsGoogleAccount, client)
        : tasks::TasksApplicationFactory::make(loaded.user->usrIsGoogleAccount, client);
    loaded.applications = applications.result
        ? applications.dataAs<tasks::TasksApplicationFactory::Applications>()
        : std::nullopt;
    if (!loaded.applications) {
        loaded.stop = Stop::factoryFailed;
        // `user` and `userId` stay set alongside the failure text.
        loaded.failure = applications.failureText();
    }
    return loaded;
}

} // namespace tollis::app
