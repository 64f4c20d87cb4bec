#pragma once

#include <GoogleSignInConfiguration.h>
#include <ResultEntity.h>

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QLockFile;
class QQmlApplicationEngine;
class QQmlEngine;
class QTranslator;

namespace tollis::platform {
class ApplicationActivation;
}

namespace tollis::app {

// The application: the start-up sequence, run once in the constructor
// before any window exists, then the main window, the hand-over of opened
// URLs to Google sign-in, and the settings command (in Main.qml).
//
// Start-up, in this order: (0) read the settings file once, so that a
// damaged one is moved aside before anything uses it; (1) install the alarm notification delegate;
// (2) when a Google client identifier is set, configure the sign-in client
// and queue the restore of the previous sign-in, which starts only once the
// event loop runs, after step 3; (3) open the calendar-account registry and
// let CalendarProviderController rewrite the enabled-account mirrors and
// post calendarAccountsDidChange. A registry that cannot be opened ends
// step 3 silently. From the start on, what the stores report about damaged
// files reaches StoreRepairNotices on the main thread.
class tollisApp : public QObject
{
    Q_OBJECT

public:
    // What start-up reaches outside the shell. liveServices() gives the real
    // ones; a test gives its own to watch the order or break the registry.
    struct Services
    {
        std::function<void()> installAlarmDelegate;
        // The sign-in configuration (Secrets::googleSignInConfiguration());
        // an empty client identifier turns Google sign-in off.
        login::GoogleSignInConfiguration googleSignIn;
        // Configures the sign-in client and gives the restore of the
        // previous sign-in, a blocking call run on a worker.
        std::function<std::function<void()>(const login::GoogleSignInConfiguration &)> configureGoogleSignIn;
        // Offers an opened URL to a sign-in client of that configuration;
        // whether it was the sign-in callback.
        std::function<bool(const login::GoogleSignInConfiguration &, const QUrl &url)> handleSignInUrl;
        // The description of the registry's encrypted store.
        std::function<calendarproviders::ResultEntity()> makeRegistryDatabase;
    };

    [[nodiscard]] static Services liveServices();

    // Process settings that must precede the QGuiApplication: names, the
    // desktop file, and the Qt Quick Controls style (Fusion unless the
    // environment names one).
    static void prepareProcess();

    explicit tollisApp(Services services = liveServices(), QObject *parent = nullptr);
    ~tollisApp() override;

    // Lets `engine` find the module "Tollis" from any file, not only from
    // the module's own folder.
    static void prepareEngine(QQmlEngine &engine);

    // Loads the main window into `engine`; false when it could not be made.
    bool showMainWindow(QQmlApplicationEngine &engine);

    // Offers an opened URL to Google sign-in; dropped when sign-in is off.
    void openUrl(const QUrl &url);

    // Exports org.freedesktop.Application under the application's bus name,
    // so a clicked alarm reaches this copy and the desktop can bring
    // `engine`'s window forward, and wakes the alarm agent when alarms are
    // pending (starting it from beside this program where it cannot be
    // activated). False when the name belongs to another program.
    bool publishOnSessionBus(QQmlApplicationEngine &engine);
    // Asks the copy that already runs to bring its window forward.
    static bool activateRunningCopy();
    // Takes the one-copy-per-user `lock` for this process: true when this
    // copy is to start. While another copy holds it, that copy is asked to
    // come forward (`askRunningCopy`, activateRunningCopy() by default), and
    // false means it did. A copy that is quitting no longer answers and lets
    // go of the lock once its last writes ended, so this start waits for
    // that, at most `waitMs`. Without a session bus no copy can be asked:
    // false at once.
    static bool takeInstanceLock(QLockFile &lock, const std::function<bool()> &askRunningCopy = {},
                                 int waitMs = 65'000);
    // The alarm agent program to start where the bus cannot: beside this
    // program, or in the build folder; empty when there is none.
    [[nodiscard]] static QString alarmAgentProgram();

    // Step 3 on its own: rewrites the enabled-account mirrors from the
    // registry, or does nothing when the registry cannot be opened.
    static void syncEnabledCalendarProvidersToWidget(const std::function<calendarproviders::ResultEntity()> &makeDatabase);

    [[nodiscard]] bool isRestoreFinished() const { return m_restoreFinished; }

Q_SIGNALS:
    void restoreFinished();

private:
    // The end of the process: no more activations, then the logbook's last
    // writes. Once, at aboutToQuit or else in the destructor.
    void finishBeforeQuit();
    void followAppearance();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void installTranslations();
    QCoro::Task<> runRestore(std::function<void()> restore);

    Services m_services;
    QTranslator *m_translator = nullptr;
    platform::ApplicationActivation *m_activation = nullptr;
    bool m_restoreFinished = false;
    bool m_finished = false;
};

} // namespace tollis::app
