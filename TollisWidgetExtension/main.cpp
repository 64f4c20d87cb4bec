/*
 * Starts the widget process. It validates --family and installs the translations. It routes
 * termination signals to a clean quit, then shows the host's widget and runs the event loop. Bad
 * arguments exit with 2, a host that cannot show exits with 1, and otherwise the event loop's
 * status is returned.
 */
#include "ScheduleWidgetFamily.h"
#include "ScheduleWidgetHost.h"
#include "ScheduleWidgetLocalization.h"
#include "TerminationSignalHandler.h"
#include "WidgetLog.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <Rendering/SoftwareRendering.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(TollisWidgetPlugin)

using namespace tollis::widget;

namespace {

// Wrong arguments: what went wrong and how to call the program, exit 2.
int usageError(const QCommandLineParser &parser, const QString &message)
{
    std::fprintf(stderr, "%s\n\n%s", qPrintable(message), qPrintable(parser.helpText()));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // Runs before QGuiApplication is constructed, so anything it configures applies to the
    // application.
    ScheduleWidgetHost::prepareProcess();
    // The graphics API has to be chosen before any QQuickWindow exists.
    if (tollis::platform::prefersSoftwareRendering())
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tollis schedule widget: one day's meetings on the desktop."));
    parser.addHelpOption();
    const QCommandLineOption familyOption(QStringLiteral("family"),
                                          QStringLiteral("The widget's size: small, medium or large (default medium)."),
                                          QStringLiteral("family"), QStringLiteral("medium"));
    parser.addOption(familyOption);
    // parse() rather than process(), so a bad option returns exit code 2 through usageError
    // instead of being handled inside the parser.
    if (!parser.parse(QGuiApplication::arguments()))
        return usageError(parser, parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (!parser.positionalArguments().isEmpty())
        return usageError(parser, QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));
    // An unknown name gives an empty optional, which is reported as a usage error.
    const std::optional<ScheduleWidgetFamily> family = ScheduleWidgetFamilies::fromName(parser.value(familyOption));
    if (!family)
        return usageError(parser, QStringLiteral("Unknown family: %1").arg(parser.value(familyOption)));

    ScheduleWidgetLocalization::install();

    // Lives on main's stack until exec() returns; its destructor then restores the default signal
    // handlers.
    TerminationSignalHandler termination;
    QObject::connect(&termination, &TerminationSignalHandler::terminationRequested, &application, [](int signalNumber) {
        qCInfo(lcWidget) << "stopping on signal" << signalNumber;
        QCoreApplication::quit();
    });

    // Declared before the host, so the engine is destroyed after it.
    QQmlEngine engine;
    ScheduleWidgetHost::Options options;
    options.family = *family;
    ScheduleWidgetHost host(options);
    QObject::connect(&host, &ScheduleWidgetHost::closeRequested, &application, &QCoreApplication::quit);
    // A host that cannot show ends the process with 1 before the event loop starts.
    if (!host.show(engine))
        return 1;
    const int status = QGuiApplication::exec();
    qCInfo(lcWidget) << "stopped";
    return status;
}
