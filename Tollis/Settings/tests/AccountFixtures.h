#pragma once

// The account data a logout removes or keeps, made in the real stores of
// the test's own folders and keyring, and the profile chip's collaborators
// pointed at what the test records.
#include "CalendarProviderController.h"
#include "LinkOpener.h"
#include "UserAccountServices.h"

#include <AlarmPreferenceStores.h>
#include <CalendarProviderDatabase.h>
#include <DailyTasksDatabase.h>
#include <EventKitPermissionRepositoryImpl.h>
#include <HiddenCalendarsStore.h>
#include <LocalRegistryRepositoryImpl.h>
#include <ProjectsDatabase.h>
#include <UserDatabase.h>

#include <Paths/Paths.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QUrl>

#include <memory>

namespace tollis::test {

// What the chip handed to the desktop: opened links, widget reloads,
// failure log lines. Safe from the worker threads; links are recorded while
// it lives.
struct AccountRecorder
{
    QList<QUrl> openedUrls() const
    {
        QMutexLocker lock(&mutex);
        return urls;
    }
    int widgetReloads() const
    {
        QMutexLocker lock(&mutex);
        return reloads;
    }
    QStringList logLines() const
    {
        QMutexLocker lock(&mutex);
        return lines;
    }

    mutable QMutex mutex;
    QList<QUrl> urls;
    int reloads = 0;
    QStringList lines;
    app::LinkOpener::Override links{[this](const QUrl &url) {
        QMutexLocker lock(&mutex);
        urls << url;
        return true;
    }};
};

// No Google sign-in and no backend unless the test sets them.
inline app::UserAccountServices recordingServices(const std::shared_ptr<AccountRecorder> &recorder)
{
    app::UserAccountServices services = app::UserAccountServices::live();
    services.googleSignIn = login::GoogleSignInConfiguration();
    services.apiBaseURL.clear();
    services.networkLogging = false;
    services.supportEmail = QStringLiteral("help@example.test");
    services.reloadWidgetTimelines = [recorder] {
        QMutexLocker lock(&recorder->mutex);
        ++recorder->reloads;
        return true;
    };
    services.log = [recorder](const std::function<QString()> &message) {
        QMutexLocker lock(&recorder->mutex);
        recorder->lines << message();
    };
    return services;
}

inline bool storeUser(const login::UserEntity &user)
{
    return login::UserDatabase().save(user).result;
}

inline std::optional<login::UserEntity> storedUser()
{
    return login::UserDatabase().get().dataAs<login::UserEntity>();
}

inline bool addProject(const QUuid &userId, const QString &name = QStringLiteral("Garden"))
{
    const auto database = tasks::ProjectsDatabase::make().dataAs<tasks::ProjectsDatabase>();
    return database && database->saveProject(tasks::ProjectEntity{.prjUserId = userId, .prjName = name}).result;
}

inline int projectCount(const QUuid &userId)
{
    const auto database = tasks::ProjectsDatabase::make().dataAs<tasks::ProjectsDatabase>();
    if (!database)
        return -1;
    const auto projects = database->getAllProjects(userId).dataAs<QList<tasks::ProjectEntity>>();
    return projects ? int(projects->size()) : -1;
}

inline bool addDailyTask(const QUuid &userId)
{
    const auto database = tasks::DailyTasksDatabase::make().dataAs<tasks::DailyTasksDatabase>();
    return database
        && database
               ->saveDailyTask(tasks::DailyTaskEntity{.dtaUserId = userId,
                                                      .dtaDate = QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::UTC),
                                                      .dtaTitle = QStringLiteral("Water the plants")})
               .result;
}

inline app::CalendarProviderController registryController()
{
    const auto database = calendarproviders::CalendarProviderDatabase::make().dataAs<calendarproviders::CalendarProviderDatabase>();
    return app::CalendarProviderController(
        calendarproviders::CalendarProviderRegistryApplication(
            std::make_shared<calendarproviders::LocalRegistryRepositoryImpl>(*database),
            std::make_shared<calendarproviders::EventKitPermissionRepositoryImpl>()),
        [] {});
}

// Registers `count` calendar accounts straight in the registry's store (the
// use case allows one per kind; a store may hold more, as an older version
// could leave it).
inline bool addCalendarAccounts(int count)
{
    const auto database = calendarproviders::CalendarProviderDatabase::make().dataAs<calendarproviders::CalendarProviderDatabase>();
    if (!database)
        return false;
    calendarproviders::LocalRegistryRepositoryImpl registry(*database);
    for (int i = 0; i < count; ++i) {
        calendarproviders::CalendarProviderEntity account;
        account.capId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        account.capProvider = calendarproviders::AccountProviderEnum::eventKit;
        account.capDisplayName = account.capProvider.displayName();
        account.capDescription = QStringLiteral("Cuenta %1").arg(i + 1);
        account.capEmail = QStringLiteral("eventKit%1@calendar.invalid").arg(i + 1);
        account.capIsEnabled = true;
        account.capRegisteredAt = QDateTime::currentDateTimeUtc();
        if (!registry.create(account).result)
            return false;
    }
    registryController().syncEnabledProviders();
    return true;
}

// The hidden-calendars file replaced by a folder that holds a file: no
// process, not even one run as root, can remove it as a file. (Only this
// test's folders are touched; the keyring is shared by the tests running
// beside it.)
inline bool blockHiddenCalendarsFile()
{
    const QString path = meetings::HiddenCalendarsStore::filePath();
    QFile::remove(path);
    if (path.isEmpty() || !QDir().mkpath(path))
        return false;
    QFile inside(path + QStringLiteral("/keep"));
    return inside.open(QIODevice::WriteOnly) && inside.write("x") == 1;
}

} // namespace tollis::test
