#include "WidgetCenter.h"

#include "Paths/AtomicFile.h"
#include "Paths/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QLoggingCategory>
#include <QUuid>

namespace tollis::platform {

namespace {
Q_LOGGING_CATEGORY(lcWidgetCenter, "tollis.WidgetCenter")
}

QString WidgetCenter::reloadRequestPath()
{
    const QString container = Paths::appGroupContainer(appGroupIdentifier);
    return container.isEmpty() ? QString() : QDir(container).filePath(reloadRequestFileName);
}

bool WidgetCenter::reloadAllTimelines()
{
    const QString path = reloadRequestPath();
    // A new text every time, so that two requests within one file-time tick
    // still differ; watchers react to the file being replaced.
    const QByteArray request = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8() + ' '
        + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '\n';
    if (path.isEmpty() || !AtomicFile::write(path, request)) {
        qCWarning(lcWidgetCenter) << "could not write the widget reload request";
        return false;
    }
    return true;
}

} // namespace tollis::platform
