/*
 * Runs the chip's account work as coroutines. Each copies what it needs, hands one synchronous
 * step to a worker pool and resumes where it was awaited, where a QPointer check drops the result
 * if the chip is gone. start() loads the use cases once. Every save, sign-in and logout then ends
 * in refresh(), which rereads the store and applies it through apply(). A generation counter lets
 * only the newest refresh apply, and store work shares a single-thread pool while sign-ins and
 * help messages use a separate one.
 */
#include "UserProfileChipViewModel.h"

#include "CalendarProviderController.h"
#include "SupportController.h"
#include "TaskAccountWiring.h"
#include "UserEntityDisplay.h"

#include <AlarmPreferenceStores.h>
#include <CalendarProviderDatabase.h>
#include <DailyTasksDatabase.h>
#include <EventKitPermissionRepositoryImpl.h>
#include <GoogleAuthTokenProvider.h>
#include <GoogleSignInRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <LocalRegistryRepositoryImpl.h>
#include <LocalUserRepositoryImpl.h>
#include <ProjectsDatabase.h>
#include <RemoteSupportRepositoryImpl.h>
#include <RemoteUserRegistrationRepositoryImpl.h>
#include <UUIDText.h>
#include <UserDatabase.h>

#include <Notifications/NotificationCenter.h>

#include <QLocale>
#include <QPointer>
#include <QThreadPool>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

using calendarproviders::ResultEntity;
using login::LoginApplication;
using login::UserEntity;
using platform::NotificationCenter;

namespace {

// Store work of every chip, one job at a time in the order started. Never
// destroyed, so quitting never waits for it.
QThreadPool *accountStorePool()
{
    // Made on first use; a function-local static makes that initialisation thread-safe.
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        // The single thread is what orders store work: a save queued after another runs after it,
        // and a refresh queued after a save reads what that save wrote.
        made->setMaxThreadCount(1);
        return made;
    }();
    return pool;
}

// Interactive sign-ins (which wait for the browser) and help messages; apart
// from the store lane, so a save never waits for a sign-in.
QThreadPool *accountNetworkPool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        // Up to four jobs run at once, so a sign-in still waiting on the browser does not hold
        // back a help message.
        made->setMaxThreadCount(4);
        return made;
    }();
    return pool;
}

// The backend seams the task screens use, so both parse the address alike.
TaskAccountWiring::Seams backendSeams(const UserAccountServices &services)
{
    TaskAccountWiring::Seams seams;
    // Every client built from these seams gets its own Google token provider; only the logging
    // flag comes from the services, and the address is passed to makeClient separately.
    seams.makeTokenProvider = [] { return std::make_shared<login::GoogleAuthTokenProvider>(); };
    seams.networkLogging = services.networkLogging;
    return seams;
}

// The ASCII breaks plus U+0085, U+2028 and U+2029 count as line breaks.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\v': case u'\f': case u'\r': case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// White space other than line breaks, trimmed from both ends.
QString trimmedKeepingLineBreaks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Each end stops at the first line break or non-space character. For "  \n Ann " the two
    // leading spaces and the trailing one go, leaving "\n Ann".
    while (begin < end && text.at(begin).isSpace() && !isLineBreak(text.at(begin)))
        ++begin;
    while (end > begin && text.at(end - 1).isSpace() && !isLineBreak(text.at(end - 1)))
        --end;
    // For input made only of spaces, begin meets end and the result is empty.
    return text.mid(begin, end - begin);
}

} // namespace

// Takes the override-aware services, so a test's Override also reaches chips that QML creates.
UserProfileChipViewModel::UserProfileChipViewModel(QObject *parent)
    : UserProfileChipViewModel(UserAccountServices::current(), parent)
{
}

UserProfileChipViewModel::UserProfileChipViewModel(UserAccountServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // Any post of showUserSettings opens the settings window through showSettings().
    NotificationCenter::instance()->observe(NotificationCenter::showUserSettings, this,
                                            [this](const QVariant &) { showSettings(); });
    // The returned task is not kept and loading runs on after the constructor returns. isLoaded
    // stays false until the first refresh applies, and for good when no user store can be made.
    start();
}

UserProfileChipViewModel::~UserProfileChipViewModel() = default;

QString UserProfileChipViewModel::initials() const
{
    return UserEntityDisplay::initials(m_user);
}

QString UserProfileChipViewModel::fullName() const
{
    // Because trimming keeps line breaks, only a name line made of spaces and tabs alone falls
    // back to the placeholder.
    const QString name = trimmedKeepingLineBreaks(UserEntityDisplay::nameLine(m_user));
    return name.isEmpty() ? qtTrId("user-settings-placeholder-text") : name;
}

void UserProfileChipViewModel::showSettings()
{
    setShowingSettings(true);
}

void UserProfileChipViewModel::dismissSettings()
{
    setShowingSettings(false);
    setSaveError(false);
    // A running logout keeps its state so its result still lands; an idle chip drops the last
    // failure text.
    if (!m_isLoggingOut)
        setLogoutState(false, QString());
}

void UserProfileChipViewModel::setShowingSettings(bool showing)
{
    // Emits only on a real change, so repeated calls do not wake QML bindings.
    if (m_isShowingSettings == showing)
        return;
    m_isShowingSettings = showing;
    Q_EMIT isShowingSettingsChanged();
}

void UserProfileChipViewModel::setSaveError(bool failed)
{
    if (m_hasSaveError == failed)
        return;
    m_hasSaveError = failed;
    Q_EMIT saveStateChanged();
}

void UserProfileChipViewModel::setLogoutState(bool running, const QString &failureText)
{
    // Both values are compared, so a new failure text emits even when the running flag stays
    // false.
    if (m_isLoggingOut == running && m_logoutFailureText == failureText)
        return;
    m_isLoggingOut = running;
    m_logoutFailureText = failureText;
    Q_EMIT logoutStateChanged();
}

QCoro::Task<> UserProfileChipViewModel::start()
{
    QPointer<UserProfileChipViewModel> self(this);
    // Copied so the worker's lambda never reads the chip, which may be destroyed before the job
    // runs.
    const UserAccountServices services = m_services;
    // (Jobs and tasks are named before they are awaited: GCC 12 destroys a
    // temporary of a co_await expression twice.)
    QFuture<std::optional<LoginApplication>> loading =
        QtConcurrent::run(accountStorePool(), [services] { return loadApplication(services); });
    std::optional<LoginApplication> application = co_await loading;
    // A destroyed chip or a missing user store ends here and leaves m_application empty, so every
    // later action does nothing.
    if (!self || !application)
        co_return;
    m_application = std::move(application);
    // Until this first read applies, the chip shows an empty user and the placeholder name.
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
}

std::optional<LoginApplication> UserProfileChipViewModel::loadApplication(const UserAccountServices &services)
{
    const ResultEntity made = login::UserDatabase::make();
    // A failed make and a result that holds no UserDatabase both mean there is no user store.
    const std::optional<login::UserDatabase> database = made.result ? made.dataAs<login::UserDatabase>() : std::nullopt;
    if (!database)
        return std::nullopt;
    auto users = std::make_shared<login::LocalUserRepositoryImpl>(*database);
    // Without a client identifier neither Google nor registration is built, so sign-in is
    // unavailable.
    if (services.googleSignIn.clientID.isEmpty())
        return LoginApplication(users, nullptr, nullptr);

    // Configures the process's sign-in client with the one configuration.
    auto google = std::make_shared<login::GoogleSignInRepositoryImpl>(services.googleSignIn);
    std::shared_ptr<login::RemoteUserRegistrationRepositoryImpl> registration;
    // An address that makeClient refuses leaves registration null while Google sign-in stays.
    if (std::optional<networking::APIClient> client = TaskAccountWiring::makeClient(services.apiBaseURL, backendSeams(services)))
        registration = std::make_shared<login::RemoteUserRegistrationRepositoryImpl>(std::move(*client));
    return LoginApplication(users, google, registration);
}

UserProfileChipViewModel::StoredAccount
UserProfileChipViewModel::readStoredAccount(const LoginApplication &application, const UserSettingsController::Log &log)
{
    // A controller is built for this one read and uses the chip's log.
    const UserSettingsController::CurrentUser current = UserSettingsController(application, log).getUser();
    StoredAccount account;
    account.user = current.user;
    account.exists = current.exists;
    // The task stores are opened only for a stored local user; a Google account or a missing user
    // reports no local data without opening them.
    account.hasLocalData = current.exists && !current.user.usrIsGoogleAccount && localDataExists(current.user);
    return account;
}

bool UserProfileChipViewModel::localDataExists(const UserEntity &user)
{
    // A user id that is not UUID text cannot own rows here, so it counts as no data.
    const std::optional<QUuid> userId = tasks::UUIDText::parse(user.usrId);
    if (!userId)
        return false;
    const ResultEntity projectsMade = tasks::ProjectsDatabase::make();
    if (const auto projects = projectsMade.dataAs<tasks::ProjectsDatabase>()) {
        // A project list that cannot be read counts as empty, and the daily tasks are checked
        // next.
        const auto owned = projects->getAllProjects(*userId).dataAs<QList<tasks::ProjectEntity>>();
        if (owned && !owned->isEmpty())
            return true;
    }
    const ResultEntity dailyTasksMade = tasks::DailyTasksDatabase::make();
    if (const auto dailyTasks = dailyTasksMade.dataAs<tasks::DailyTasksDatabase>()) {
        // Unlike the projects, a readable daily-task answer decides either way; only an unreadable
        // one falls through to false.
        if (const auto any = dailyTasks->hasAnyDailyTasks(*userId).dataAs<bool>())
            return *any;
    }
    return false;
}

QCoro::Task<> UserProfileChipViewModel::refresh()
{
    if (!m_application)
        co_return;
    QPointer<UserProfileChipViewModel> self(this);
    // Each refresh takes a new number before it waits. One that finds a later number when it
    // resumes drops its result, so an older read that finishes late never overwrites a newer one.
    const quint64 generation = ++m_refreshGeneration;
    const LoginApplication application = *m_application;
    const UserSettingsController::Log log = m_services.log;
    QFuture<StoredAccount> reading =
        QtConcurrent::run(accountStorePool(), [application, log] { return readStoredAccount(application, log); });
    const StoredAccount account = co_await reading;
    if (!self || generation != m_refreshGeneration)
        co_return;
    apply(account);
}

void UserProfileChipViewModel::apply(const StoredAccount &account)
{
    // While nothing is stored the chip keeps its empty user, so a failed
    // first save does not hand the window a new identifier (which would
    // wipe the names typed); after a logout a new empty user starts.
    if (account.exists || m_hasExistingUser)
        m_user = account.user;
    // Set only after the check above, which needs the previous value; otherwise a logout's read
    // would never replace the old user.
    m_hasExistingUser = account.exists;
    m_hasLocalData = account.hasLocalData;
    m_isLoaded = true;
    // Emitted on every apply, changed or not, since every property tied to the user shares this
    // one signal.
    Q_EMIT userChanged();
}

void UserProfileChipViewModel::notifyAccountChanged()
{
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
}

void UserProfileChipViewModel::save(const UserEntity &user)
{
    // A save before the use cases load is dropped, not queued.
    if (!m_application)
        return;
    // Cleared when the save starts, so an earlier refusal stops showing at once.
    setSaveError(false);
    // The user is copied into the task, so later changes to the caller's entity do not reach the
    // save.
    runSave(*m_application, user);
}

QCoro::Task<> UserProfileChipViewModel::runSave(LoginApplication application, UserEntity user)
{
    QPointer<UserProfileChipViewModel> self(this);
    const UserSettingsController::Log log = m_services.log;
    QFuture<bool> saving = QtConcurrent::run(accountStorePool(), [application, user, log] {
        return UserSettingsController(application, log).save(user);
    });
    const bool saved = co_await saving;
    if (!self)
        co_return;
    // Refreshed whether or not the save succeeded, so the chip shows what the store holds either
    // way.
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
    if (!self)
        co_return;
    // An error shows only in an open window; a save refused after the window closed leaves no flag
    // for its next opening.
    if (saved)
        notifyAccountChanged();
    else if (m_isShowingSettings)
        setSaveError(true);
}

void UserProfileChipViewModel::signInWithGoogle()
{
    if (!m_application)
        return;
    // With no presenting window, no sign-in starts and no state changes, so no error is shown
    // either.
    QWindow *window = m_services.presentingWindow ? m_services.presentingWindow() : nullptr;
    if (!window)
        return;
    // A new attempt clears the previous error before it begins.
    m_hasGoogleSignInError = false;
    m_isSigningInWithGoogle = true;
    Q_EMIT signInStateChanged();
    runSignIn(*m_application, window);
}

QCoro::Task<> UserProfileChipViewModel::runSignIn(LoginApplication application, QWindow *window)
{
    QPointer<UserProfileChipViewModel> self(this);
    // The browser does the sign-in; the window only says where it came from
    // and is never touched off the main thread.
    QFuture<bool> signingIn = QtConcurrent::run(accountNetworkPool(), [application, window] {
        // Only the result flag comes back; the failure reason is not kept.
        return application.signInWithGoogle(window).result;
    });
    const bool signedIn = co_await signingIn;
    if (!self)
        co_return;
    if (signedIn) {
        // The stored user is read before the running state ends, so the
        // window never shows the chooser again in between.
        QCoro::Task<> refreshing = refresh();
        co_await refreshing;
        if (!self)
            co_return;
    }
    m_isSigningInWithGoogle = false;
    // One signal ends the running state and sets or clears the error together.
    m_hasGoogleSignInError = !signedIn;
    Q_EMIT signInStateChanged();
    if (signedIn)
        notifyAccountChanged();
}

void UserProfileChipViewModel::logout()
{
    // A second logout while one is running is ignored.
    if (!m_application || m_isLoggingOut)
        return;
    setLogoutState(true, QString());
    runLogout(*m_application);
}

QCoro::Task<> UserProfileChipViewModel::runLogout(LoginApplication application)
{
    QPointer<UserProfileChipViewModel> self(this);
    // Copied whole, since performLogout needs both the log and the widget reload.
    const UserAccountServices services = m_services;
    QFuture<LogoutReport> loggingOut =
        QtConcurrent::run(accountStorePool(), [application, services] { return performLogout(application, services); });
    const LogoutReport report = co_await loggingOut;
    if (!self)
        co_return;
    QCoro::Task<> refreshing = refresh();
    co_await refreshing;
    if (!self)
        co_return;
    // What stayed is shown in the open window; otherwise it closes. A window
    // closed meanwhile keeps nothing for its next opening.
    setLogoutState(false, m_isShowingSettings ? logoutFailureText(report) : QString());
    // Only a full success closes the window; a partial one leaves it open with the text set above.
    if (report.succeeded())
        setShowingSettings(false);
    notifyAccountChanged();
}

UserProfileChipViewModel::LogoutReport UserProfileChipViewModel::performLogout(const LoginApplication &application,
                                                                           const UserAccountServices &services)
{
    // Every flag starts as success and is overwritten by its own step.
    LogoutReport report;
    const UserSettingsController::LogoutOutcome loggedOut = UserSettingsController(application, services.log).logout();
    report.googleSignInRemoved = loggedOut.signedOutOfGoogle;
    report.userRemoved = loggedOut.userRemoved;

    // Counts as kept until the removal runs, so a calendar store that cannot be opened reports a
    // failure.
    report.calendarAccountsRemoved = false;
    const ResultEntity registryMade = calendarproviders::CalendarProviderDatabase::make();
    if (const auto registry = registryMade.dataAs<calendarproviders::CalendarProviderDatabase>()) {
        calendarproviders::CalendarProviderRegistryApplication registryApplication(
            std::make_shared<calendarproviders::LocalRegistryRepositoryImpl>(*registry),
            std::make_shared<calendarproviders::EventKitPermissionRepositoryImpl>());
        // Only the result of removeAll() decides the flag.
        report.calendarAccountsRemoved = CalendarProviderController(std::move(registryApplication), [] {}).removeAll();
    }

    report.hiddenCalendarsCleared = meetings::HiddenCalendarsStore::clear();
    report.alarmCalendarsCleared = meetings::AlarmEnabledCalendarsStore::clear();
    // The reload's own result is ignored and is not part of the report.
    if (services.reloadWidgetTimelines)
        services.reloadWidgetTimelines();
    return report;
}

QString UserProfileChipViewModel::logoutFailureText(const LogoutReport &report)
{
    // What may stay, with whether it is named in the plural: the sentence's
    // verb agrees with a list of several, or with one plural name.
    struct Kept
    {
        bool stayed;
        const char *key;
        bool plural;
    };
    // The sentence names what stayed in this order.
    const Kept kept[] = {
        {!report.userRemoved, "user-settings-logout-kept-profile", false},
        {!report.googleSignInRemoved, "user-settings-logout-kept-google-sign-in", false},
        {!report.calendarAccountsRemoved, "user-settings-logout-kept-calendar-accounts", true},
        {!report.hiddenCalendarsCleared, "user-settings-logout-kept-hidden-calendars", false},
        {!report.alarmCalendarsCleared, "user-settings-logout-kept-alarm-calendars", true},
    };
    QStringList stayed;
    bool plural = false;
    for (const Kept &each : kept) {
        if (!each.stayed)
            continue;
        stayed << qtTrId(each.key);
        plural = plural || each.plural;
    }
    if (stayed.isEmpty())
        return {};
    // Only the calendar accounts kept gives one name but agreement 2. The profile and the Google
    // sign-in give two names and 2. The profile alone gives 1.
    const int agreement = (plural || stayed.size() > 1) ? 2 : 1;
    // The count picks the translated sentence's form, and its argument is the locale's joined
    // list, such as "A, B and C".
    return qtTrId("user-settings-logout-failed-text", agreement).arg(QLocale().createSeparatedList(stayed));
}

QCoro::Task<bool> UserProfileChipViewModel::sendHelpMessage(const QString &text) const
{
    // Needs nothing of the chip: it may close while the message travels.
    const UserAccountServices services = m_services;
    // Runs on the network pool, so a slow request never delays store work.
    QFuture<bool> sending = QtConcurrent::run(accountNetworkPool(), [services, text] { return sendHelpMessageNow(services, text); });
    const bool sent = co_await sending;
    co_return sent;
}

bool UserProfileChipViewModel::sendHelpMessageNow(const UserAccountServices &services, const QString &text)
{
    // A fresh client is built for each message, so a backend address that does not parse returns
    // false without any request.
    std::optional<networking::APIClient> client = TaskAccountWiring::makeClient(services.apiBaseURL, backendSeams(services));
    if (!client)
        return false;
    const login::SupportApplication support(std::make_shared<login::RemoteSupportRepositoryImpl>(std::move(*client)));
    // Any failure is logged through the services' log, or through FailureLogger when that log is
    // empty.
    return SupportController(support, services.log).sendMessage(text);
}

} // namespace tollis::app
