// The floor the application's start-up is measured against: a Qt Quick
// Controls window of the application's size and style (TollisStyle, i.e.
// Fusion with the application's controls) that shows nothing. It reports
// its first frame through the same switch as the application, and draws
// with the renderer the application would choose on this machine; with
// --qt-default-renderer, with the one Qt chooses by itself.

#include "FirstFrameProbe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <Rendering/SoftwareRendering.h>

#include <cstring>

Q_IMPORT_QML_PLUGIN(TollisStylePlugin)

int main(int argc, char *argv[])
{
    QQuickStyle::setStyle(QStringLiteral("TollisStyle"));
    const bool qtDefault = argc > 1 && std::strcmp(argv[1], "--qt-default-renderer") == 0;
    if (!qtDefault && tollis::platform::prefersSoftwareRendering())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    // Where the statically linked style's module is found, as in the
    // application.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.loadData("import QtQuick.Controls\n"
                    "ApplicationWindow { width: 1180; height: 760; visible: true }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    tollis::app::reportFirstFrameIfAsked(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()));
    return QGuiApplication::exec();
}
