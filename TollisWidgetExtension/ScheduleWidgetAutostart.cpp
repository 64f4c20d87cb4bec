/*
 * Turns "start at login" on or off for each widget family by writing or deleting a freedesktop
 * autostart entry. filePath places the entry under the generic config location. desktopEntry
 * builds its text, and execValue forms the Exec line: each argument is quoted by quoted when
 * needsQuotes finds a reserved character, and then the string-value escapes are applied on top.
 * setEnabled refuses a program path that could not be written as one line, then writes the entry
 * through AtomicFile or removes it.
 */
#include "ScheduleWidgetAutostart.h"

#include "WidgetLog.h"

#include <Paths/AtomicFile.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace tollis::widget {

namespace {

// Characters that make an argument need quotes in an Exec value.
bool needsQuotes(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted so that it stays an argument ("") instead of vanishing between
    // spaces.
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

QString quoted(const QString &argument)
{
    if (!needsQuotes(argument))
        return argument;
    QString inner;
    for (const QChar c : argument) {
        // Inside double quotes these four characters need a backslash; for example, x$ becomes
        // "x\$".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            inner += QLatin1Char('\\');
        inner += c;
    }
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString ScheduleWidgetAutostart::filePath(ScheduleWidgetFamily family)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/tollis-widget-") + ScheduleWidgetFamilies::name(family) + QStringLiteral(".desktop");
}

bool ScheduleWidgetAutostart::isEnabled(ScheduleWidgetFamily family)
{
    return QFile::exists(filePath(family));
}

QString ScheduleWidgetAutostart::execValue(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : arguments)
        parts << quoted(argument);
    // The Exec rule first, then the escapes of a string value: "%" starts a
    // field code and "\\" is one backslash in the file.
    QString value = parts.join(QLatin1Char(' '));
    // This runs after quoting, because the two escape layers stack: the argument a\b becomes
    // "a\\b" from quoting, then "a\\\\b" in the file.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    // A bare % would start a field code, so 50% is written as 50%%.
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

QByteArray ScheduleWidgetAutostart::desktopEntry(ScheduleWidgetFamily family, const QString &program)
{
    const QString name = qtTrId("schedule-widget-display-name");
    const QString comment = qtTrId("schedule-widget-description");
    const QString exec = execValue({program, QStringLiteral("--family"), ScheduleWidgetFamilies::name(family)});
    // The multi-argument arg fills %1 to %3 in a single pass, so a % inside the name or comment is
    // never substituted again.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.4\n"
                                  "Name=%1\n"
                                  "Comment=%2\n"
                                  "Exec=%3\n"
                                  "Icon=tollis\n"
                                  "Terminal=false\n"
                                  "NoDisplay=true\n"
                                  "X-GNOME-Autostart-enabled=true\n")
                       .arg(QString(name).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                            QString(comment).replace(QLatin1Char('\n'), QLatin1Char(' ')), exec);
    return text.toUtf8();
}

bool ScheduleWidgetAutostart::setEnabled(ScheduleWidgetFamily family, bool enabled, const QString &program)
{
    const QString path = filePath(family);
    if (!enabled) {
        // A file that is already absent counts as success.
        if (QFile::exists(path) && !QFile::remove(path)) {
            qCWarning(lcWidget) << "the login entry could not be removed:" << path;
            return false;
        }
        return true;
    }
    // A line break in the path would end the Exec line early and start a new key.
    if (program.isEmpty() || program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r'))) {
        qCWarning(lcWidget) << "the program's path cannot be written into a login entry";
        return false;
    }
    if (!platform::AtomicFile::write(path, desktopEntry(family, program))) {
        qCWarning(lcWidget) << "the login entry could not be written:" << path;
        return false;
    }
    return true;
}

} // namespace tollis::widget
