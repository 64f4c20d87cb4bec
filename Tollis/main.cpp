#include "tollisApp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

int main(int argc, char *argv[])
{
    tollis::app::tollisApp::prepareProcess();
    QGuiApplication application(argc, argv);
    tollis::app::tollisApp app;
    QQmlApplicationEngine engine;
    if (!app.showMainWindow(engine))
        return 1;
    for (const QString &argument : QGuiApplication::arguments().mid(1))
        app.openUrl(QUrl(argument, QUrl::StrictMode));
    return QGuiApplication::exec();
}
