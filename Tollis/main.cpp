#include "tollisApp.h"

#include <Paths/Paths.h>
#include <Rendering/SoftwareRendering.h>

#include <QGuiApplication>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

int main(int argc, char *argv[])
{
    tollis::app::tollisApp::prepareProcess();
    if (tollis::platform::prefersSoftwareRendering())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    // One copy per user: a clicked alarm or the desktop's activation reaches
    // the one window; a second start brings it forward instead.
    const QString folder = tollis::platform::Paths::ensuredApplicationSupportDirectory();
    QLockFile instanceLock(folder + QStringLiteral("/tollis.lock"));
    if (folder.isEmpty()) {
        std::fputs("Tollis cannot create its data folder.\n", stderr);
        return 1;
    }
    if (!tollis::app::tollisApp::takeInstanceLock(instanceLock)) {
        std::fputs("Tollis is already running.\n", stderr);
        return 0;
    }

    tollis::app::tollisApp app;
    QQmlApplicationEngine engine;
    if (!app.showMainWindow(engine))
        return 1;
    // Only now: a clicked alarm that started us is answered once the window
    // and its observers exist.
    app.publishOnSessionBus(engine);
    for (const QString &argument : QGuiApplication::arguments().mid(1))
        app.openUrl(QUrl(argument, QUrl::StrictMode));
    return QGuiApplication::exec();
}
