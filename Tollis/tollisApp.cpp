#include "tollisApp.h"

#include "AppLog.h"
#include "BitacoraNoteKeeper.h"
#include "CalendarProviderController.h"
#include "FirstFrameProbe.h"
#include "Secrets.h"
#include "StoreRepairNotices.h"
#include "SystemSymbol.h"

#include <CalendarProviderDatabase.h>
#include <Defaults/Defaults.h>
#include <EventKitPermissionRepositoryImpl.h>
#include <GoogleSignInRepositoryImpl.h>
#include <LocalRegistryRepositoryImpl.h>
#include <MeetAlarmNotificationDelegate.h>
#include <MeetingsLocalization.h>
#include <SystemAppearance.h>

#include <UserNotifications/ApplicationActivation.h>
#include <UserNotifications/NotificationAgentProtocol.h>
#include <UserNotifications/UserNotificationCenter.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QLockFile>
#include <QPalette>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>
#include <QTimer>
#include <QTranslator>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

// The application's Controls style (Fusion with working press actions),
// linked in statically.
Q_IMPORT_QML_PLUGIN(TollisStylePlugin)

namespace tollis::app {

using calendarproviders::CalendarProviderDatabase;

tollisApp::Services tollisApp::liveServices()
{
    Services services;
    services.installAlarmDelegate = [] { MeetAlarmNotificationDelegate::install(); };
    services.googleSignIn = Secrets::googleSignInConfiguration();
    services.configureGoogleSignIn = [](const login::GoogleSignInConfiguration &configuration) -> std::function<void()> {
        // The repository configures the sign-in client now, and belongs to
        // the restore alone.
        auto repository = std::make_shared<login::GoogleSignInRepositoryImpl>(configuration);
        return [repository] { repository->restorePreviousSignIn(); };
    };
    services.handleSignInUrl = [](const login::GoogleSignInConfiguration &configuration, const QUrl &url) {
        return login::GoogleSignInRepositoryImpl(configuration).handle(url);
    };
    services.makeRegistryDatabase = [] { return CalendarProviderDatabase::make(); };
    return services;
}

void tollisApp::prepareProcess()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tollis"));
    QCoreApplication::setApplicationName(QStringLiteral("Tollis"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tollis"));
    QGuiApplication::setDesktopFileName(platform::notificationagent::desktopEntry);
    // A style that draws the same everywhere, with or without a desktop's
    // platform theme (a virtual display has none).
    // The style can be chosen once per process, before any QML loads.
    // The scene graph's atlas for small pictures is sized after the screen
    // (2048 × 1024 pixels on a 1440 × 900 one) and made and cleared for the
    // first frame; the application's pictures are symbols and one logo,
    // which 512 × 512 holds. Larger ones get textures of their own.
    if (qEnvironmentVariableIsEmpty("QSG_ATLAS_WIDTH") && qEnvironmentVariableIsEmpty("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    static bool styleChosen = false;
    if (!styleChosen && qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_STYLE"))
        QQuickStyle::setStyle(QStringLiteral("TollisStyle"));
    styleChosen = true;
}

tollisApp::tollisApp(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    installTranslations();
    followAppearance();
    // Repairs of damaged stores, met on any thread, are told on the main
    // one; those met before now are handed over at once.
    StoreRepairNotices *notices = StoreRepairNotices::instance(); // made here, on the main thread
    calendarproviders::StrovaRepairNotices::setListener([notices](const calendarproviders::StrovaRepairNotice &notice) {
        QMetaObject::invokeMethod(notices, [notices, notice] { notices->add(notice); }, Qt::QueuedConnection);
    });
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->installEventFilter(this);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &tollisApp::finishBeforeQuit);
    }

    // The settings file, read before anything uses it: a damaged one is moved
    // aside now and logged, so every screen starts from the same defaults.
    if (!platform::Defaults::standard().isReadable())
        qCWarning(lcApp) << "the settings file cannot be read; defaults apply and the file is left as it is";

    // 1. Alarms tapped from now on reach the alarm delegate.
    if (m_services.installAlarmDelegate)
        m_services.installAlarmDelegate();

    // 2. Google sign-in, only with a client identifier. The restore is
    //    queued on the event loop, so it starts after step 3.
    if (!m_services.googleSignIn.clientID.isEmpty() && m_services.configureGoogleSignIn) {
        std::function<void()> restore = m_services.configureGoogleSignIn(m_services.googleSignIn);
        if (restore) {
            QTimer::singleShot(0, this, [this, restore = std::move(restore)]() mutable { runRestore(std::move(restore)); });
        }
    }

    // 3. The enabled-account mirrors, before any window exists.
    syncEnabledCalendarProvidersToWidget(m_services.makeRegistryDatabase);
}

tollisApp::~tollisApp()
{
    calendarproviders::StrovaRepairNotices::setListener({});
    finishBeforeQuit();
}

void tollisApp::finishBeforeQuit()
{
    if (std::exchange(m_finished, true))
        return;
    // A start from now on must not be handed to this copy, whose window is
    // gone: it waits for the instance lock instead.
    delete std::exchange(m_activation, nullptr);
    // Notes typed just before the window closed are stored before we go.
    BitacoraNoteKeeper::instance()->finishWrites();
}

QCoro::Task<> tollisApp::runRestore(std::function<void()> restore)
{
    // The restore blocks on the network and the keyring, so it runs on the
    // pool; nobody waits for it and its failures stay inside sign-in.
    QPointer<tollisApp> self(this);
    co_await QtConcurrent::run(std::move(restore));
    if (!self)
        co_return;
    m_restoreFinished = true;
    Q_EMIT restoreFinished();
}

void tollisApp::followAppearance()
{
    // The meetings library draws no UI; it reads the appearance for the
    // default meeting colour from this flag.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    meetings::SystemAppearance::setDark(window.lightness() < 128);
}

bool tollisApp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        followAppearance();
    return QObject::eventFilter(watched, event);
}

void tollisApp::installTranslations()
{
    meetings::MeetingsLocalization::install();
    auto *translator = new QTranslator(this);
    // Spanish for a Spanish system, English otherwise.
    if (translator->load(QLocale(), QStringLiteral("tollis"), QStringLiteral("_"), QStringLiteral(":/i18n"))
        || translator->load(QStringLiteral(":/i18n/tollis_en.qm"))) {
        QCoreApplication::installTranslator(translator);
        m_translator = translator;
    } else {
        qCWarning(lcApp) << "no translation tables; texts show their keys";
        delete translator;
    }
}

void tollisApp::syncEnabledCalendarProvidersToWidget(const std::function<calendarproviders::ResultEntity()> &makeDatabase)
{
    if (!makeDatabase)
        return;
    const calendarproviders::ResultEntity made = makeDatabase();
    if (!made.result)
        return;
    const std::optional<CalendarProviderDatabase> database = made.dataAs<CalendarProviderDatabase>();
    if (!database)
        return;
    auto repository = std::make_shared<calendarproviders::LocalRegistryRepositoryImpl>(*database);
    calendarproviders::CalendarProviderRegistryApplication application(
        repository, std::make_shared<calendarproviders::EventKitPermissionRepositoryImpl>());
    CalendarProviderController(std::move(application), [] {}).syncEnabledProviders();
}

void tollisApp::prepareEngine(QQmlEngine &engine)
{
    // The module's files live below ":/Tollis".
    engine.addImportPath(QStringLiteral("qrc:/"));
    SystemSymbol::install(engine);
}

bool tollisApp::showMainWindow(QQmlApplicationEngine &engine)
{
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/Tollis/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return false;
    reportFirstFrameIfAsked(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()));
    return true;
}

bool tollisApp::publishOnSessionBus(QQmlApplicationEngine &engine)
{
    const auto center = platform::UserNotificationCenter::current();
    m_activation = new platform::ApplicationActivation(center, this);
    QPointer<QQmlApplicationEngine> windows(&engine);
    connect(m_activation, &platform::ApplicationActivation::activationRequested, this, [windows] {
        if (!windows)
            return;
        for (QObject *root : windows->rootObjects()) {
            if (auto *window = qobject_cast<QWindow *>(root)) {
                if (window->windowStates() & Qt::WindowMinimized)
                    window->showNormal();
                else
                    window->show();
                window->raise();
                window->requestActivate();
            }
        }
    });
    center->setAgentProgram(alarmAgentProgram(),
                            {QStringLiteral("--application"), QCoreApplication::applicationFilePath()});
    // What fell due while no agent ran goes off now.
    center->wakeAgentIfPending();
    return m_activation->registerOnSessionBus();
}

bool tollisApp::activateRunningCopy()
{
    return platform::ApplicationActivation::activateRunningCopy();
}

bool tollisApp::takeInstanceLock(QLockFile &lock, const std::function<bool()> &askRunningCopy, int waitMs)
{
    if (lock.tryLock(0))
        return true;
    const std::function<bool()> ask = askRunningCopy ? askRunningCopy : &tollisApp::activateRunningCopy;
    if (!QDBusConnection::sessionBus().isConnected()) {
        ask();
        return false;
    }
    const QDeadlineTimer deadline(waitMs);
    do {
        if (ask())
            return false;
        // Nobody answers: the copy is quitting (or still starting, and
        // answers on the next round).
        if (lock.tryLock(250))
            return true;
    } while (!deadline.hasExpired());
    qCWarning(lcApp) << "the copy that runs neither answers nor ends";
    return false;
}

QString tollisApp::alarmAgentProgram()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString besideUs = folder + QLatin1Char('/') + platform::notificationagent::agentProgramName;
    if (QFileInfo(besideUs).isExecutable())
        return besideUs;
#ifdef TOLLIS_ALARM_AGENT_BUILD_PATH
    // Run from the build folder, where the agent has a folder of its own.
    const QString built = QStringLiteral(TOLLIS_ALARM_AGENT_BUILD_PATH);
    if (folder == QStringLiteral(TOLLIS_APP_BUILD_DIR) && QFileInfo(built).isExecutable())
        return built;
#endif
    return {};
}

void tollisApp::openUrl(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return;
    if (m_services.googleSignIn.clientID.isEmpty() || !m_services.handleSignInUrl)
        return;
    m_services.handleSignInUrl(m_services.googleSignIn, url);
}

} // namespace tollis::app
