// The floor the application's start-up is measured against: a Qt Quick
// Controls window of the application's size and style (TollisStyle, i.e.
// Fusion with the application's controls) that shows nothing. It reports
// its first frame through the same switch as the application.

#include "FirstFrameProbe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TollisStylePlugin)

int main(int argc, char *argv[])
{
    QQuickStyle::setStyle(QStringLiteral("TollisStyle"));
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
