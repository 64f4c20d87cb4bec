#include "SoftwareRendering.h"

#include <QDir>

namespace tollis::platform {

bool prefersSoftwareRendering(const QProcessEnvironment &environment, const QString &deviceFolder)
{
    for (const QString &choice : {QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("QSG_RHI_BACKEND")}) {
        if (!environment.value(choice).isEmpty())
            return false;
    }
    // Software OpenGL asked for on purpose, perhaps to avoid a broken
    // driver: Qt's own choice then.
    if (!environment.value(QStringLiteral("LIBGL_ALWAYS_SOFTWARE")).isEmpty())
        return false;
    return QDir(deviceFolder).entryList({QStringLiteral("renderD*")}, QDir::System | QDir::Files).isEmpty();
}

} // namespace tollis::platform
