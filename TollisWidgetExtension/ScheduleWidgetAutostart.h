#pragma once

#include "ScheduleWidgetFamily.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tollis::widget {

// "Start at login" for one family: a desktop entry
// "$XDG_CONFIG_HOME/autostart/tollis-widget-<family>.desktop" that starts
// this program with that family when the user logs in (the freedesktop
// autostart rule). Removing the file turns it off again.
class ScheduleWidgetAutostart
{
public:
    ScheduleWidgetAutostart() = delete;

    [[nodiscard]] static QString filePath(ScheduleWidgetFamily family);
    [[nodiscard]] static bool isEnabled(ScheduleWidgetFamily family);
    // Writes (atomically) or removes the entry; whether the file is now as
    // asked. `program` is the executable's path; one holding a line break
    // cannot be written into an entry and is refused.
    static bool setEnabled(ScheduleWidgetFamily family, bool enabled, const QString &program);

    // The entry's text for `program` started with `family`.
    [[nodiscard]] static QByteArray desktopEntry(ScheduleWidgetFamily family, const QString &program);
    // `arguments` as the value of an Exec key: each quoted where the rule
    // asks for it, with "%" doubled and backslashes escaped for the file.
    [[nodiscard]] static QString execValue(const QStringList &arguments);
};

} // namespace tollis::widget
