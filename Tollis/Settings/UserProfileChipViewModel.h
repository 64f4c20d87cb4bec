#pragma once

#include "UserAccountServices.h"
#include "UserSettingsController.h"

#include <LoginApplication.h>
#include <UserEntity.h>

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The profile chip at the foot of the sidebar and the owner of the current
// user's state in the interface: the user it shows and hands to the
// settings window, whether one is stored, whether a local user owns local
// projects or daily tasks, the Google sign-in flags, and whether the
// settings window is shown. Every account operation of the settings window
// runs here: saving the profile, Google sign-in with registration, logout
// (or deletion of the local account) and the help message.
//
// The user store is the source of truth: after every operation the chip
// reads it again. Store work runs on one worker thread in the order it was
// started (so two saves land in the order made), sign-in and help messages
// on a pool of their own; results are applied on the main thread only
// while the chip lives. Successful saves and sign-ins, and every logout,
// post userAccountDidChange.
class UserProfileChipViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(QString fullName READ fullName NOTIFY userChanged)
    Q_PROPERTY(bool hasExistingUser READ hasExistingUser NOTIFY userChanged)
    Q_PROPERTY(bool hasLocalData READ hasLocalData NOTIFY userChanged)
    Q_PROPERTY(bool isGoogleSignInAvailable READ isGoogleSignInAvailable CONSTANT)
    Q_PROPERTY(bool isSigningInWithGoogle READ isSigningInWithGoogle NOTIFY signInStateChanged)
    Q_PROPERTY(bool hasGoogleSignInError READ hasGoogleSignInError NOTIFY signInStateChanged)
    Q_PROPERTY(bool isShowingSettings READ isShowingSettings NOTIFY isShowingSettingsChanged)
    // The last save was refused; cleared when the next one starts or the
    // window closes.
    Q_PROPERTY(bool hasSaveError READ hasSaveError NOTIFY saveStateChanged)
    Q_PROPERTY(bool isLoggingOut READ isLoggingOut NOTIFY logoutStateChanged)
    // What the last logout could not remove, as a sentence; empty when it
    // removed everything.
    Q_PROPERTY(QString logoutFailureText READ logoutFailureText NOTIFY logoutStateChanged)
    // The first read of the user store has been applied.
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY userChanged)

public:
    // With UserAccountServices::current(), as QML makes it.
    explicit UserProfileChipViewModel(QObject *parent = nullptr);
    explicit UserProfileChipViewModel(UserAccountServices services, QObject *parent = nullptr);
    ~UserProfileChipViewModel() override;

    [[nodiscard]] const login::UserEntity &user() const { return m_user; }
    [[nodiscard]] QString initials() const;
    // The first words of the two names, or the placeholder text.
    [[nodiscard]] QString fullName() const;
    [[nodiscard]] bool hasExistingUser() const { return m_hasExistingUser; }
    [[nodiscard]] bool hasLocalData() const { return m_hasLocalData; }
    [[nodiscard]] bool isGoogleSignInAvailable() const { return !m_services.googleSignIn.clientID.isEmpty(); }
    [[nodiscard]] bool isSigningInWithGoogle() const { return m_isSigningInWithGoogle; }
    [[nodiscard]] bool hasGoogleSignInError() const { return m_hasGoogleSignInError; }
    [[nodiscard]] bool isShowingSettings() const { return m_isShowingSettings; }
    [[nodiscard]] bool hasSaveError() const { return m_hasSaveError; }
    [[nodiscard]] bool isLoggingOut() const { return m_isLoggingOut; }
    [[nodiscard]] QString logoutFailureText() const { return m_logoutFailureText; }
    [[nodiscard]] bool isLoaded() const { return m_isLoaded; }
    [[nodiscard]] const UserAccountServices &services() const { return m_services; }

    Q_INVOKABLE void showSettings();
    // The window closed: forgets the save and logout errors with it.
    Q_INVOKABLE void dismissSettings();

    // The settings window's actions. Each returns at once; the outcome shows
    // in the state above. Without a user store they do nothing.
    void save(const login::UserEntity &user);
    Q_INVOKABLE void signInWithGoogle();
    Q_INVOKABLE void logout();
    // Sends the text, exactly as typed, to the backend's support endpoint
    // with the Google ID token of whoever is signed in; false when there is
    // no backend, nobody signed in with Google, or the request failed.
    [[nodiscard]] QCoro::Task<bool> sendHelpMessage(const QString &text) const;

    // The synchronous steps behind the operations, run on a worker thread.

    // The account use cases: Google sign-in whenever a client identifier is
    // set (so a logout always signs out of it), backend registration only
    // when the API address parses as well. Nothing without a user store.
    [[nodiscard]] static std::optional<login::LoginApplication> loadApplication(const UserAccountServices &services);

    // Whether a local user owns projects or daily tasks (any date). Task
    // lists, tasks and logbook entries are not consulted.
    [[nodiscard]] static bool localDataExists(const login::UserEntity &user);

    // What each step of a logout left behind.
    struct LogoutReport
    {
        bool googleSignInRemoved = true;
        bool userRemoved = true;
        bool calendarAccountsRemoved = true;
        bool hiddenCalendarsCleared = true;
        bool alarmCalendarsCleared = true;
        [[nodiscard]] bool succeeded() const
        {
            return googleSignInRemoved && userRemoved && calendarAccountsRemoved && hiddenCalendarsCleared
                && alarmCalendarsCleared;
        }
    };
    // Signs out of Google and deletes the stored user, removes every
    // calendar account, forgets the hidden and the alarm-enabled calendars,
    // and asks the widget to reload. Every step runs whatever the others
    // did. The local task stores and their keys stay.
    [[nodiscard]] static LogoutReport performLogout(const login::LoginApplication &application,
                                                    const UserAccountServices &services);
    // "Logging out did not remove …" naming what stayed; empty for success.
    [[nodiscard]] static QString logoutFailureText(const LogoutReport &report);

    [[nodiscard]] static bool sendHelpMessageNow(const UserAccountServices &services, const QString &text);

Q_SIGNALS:
    void userChanged();
    void signInStateChanged();
    void isShowingSettingsChanged();
    void saveStateChanged();
    void logoutStateChanged();

private:
    struct StoredAccount
    {
        login::UserEntity user;
        bool exists = false;
        bool hasLocalData = false;
    };
    [[nodiscard]] static StoredAccount readStoredAccount(const login::LoginApplication &application,
                                                         const UserSettingsController::Log &log);

    QCoro::Task<> start();
    QCoro::Task<> refresh();
    QCoro::Task<> runSave(login::LoginApplication application, login::UserEntity user);
    QCoro::Task<> runSignIn(login::LoginApplication application, QWindow *window);
    QCoro::Task<> runLogout(login::LoginApplication application);
    void apply(const StoredAccount &account);
    void notifyAccountChanged();
    void setShowingSettings(bool showing);
    void setSaveError(bool failed);
    void setLogoutState(bool running, const QString &failureText);

    UserAccountServices m_services;
    std::optional<login::LoginApplication> m_application;
    login::UserEntity m_user;
    bool m_hasExistingUser = false;
    bool m_hasLocalData = false;
    bool m_isLoaded = false;
    bool m_isShowingSettings = false;
    bool m_isSigningInWithGoogle = false;
    bool m_hasGoogleSignInError = false;
    bool m_hasSaveError = false;
    bool m_isLoggingOut = false;
    QString m_logoutFailureText;
    quint64 m_refreshGeneration = 0;
};

} // namespace tollis::app
