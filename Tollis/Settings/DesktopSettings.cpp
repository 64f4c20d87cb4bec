/*
 * Picks and starts the notification page of the session's desktop settings program. A fixed table
 * maps desktop names to programs. notificationSettingsCommand walks the session's names in order
 * against that table with a program finder. openNotificationSettings gives it the live finder and
 * launcher or, while an Override lives, the ones that Override installed under a mutex.
 */
#include "DesktopSettings.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

#include <mutex>

namespace tollis::app {

namespace {

Q_LOGGING_CATEGORY(lcDesktopSettings, "tollis.desktopsettings")

struct Entry
{
    const char *desktop; // an XDG_CURRENT_DESKTOP name, lower case
    const char *program;
    QStringList arguments;
};

// The notification page of each desktop's settings program.
const QList<Entry> &entries()
{
    // Order matters: for kde, the first program found wins.
    static const QList<Entry> table = {
        {"gnome", "gnome-control-center", {QStringLiteral("notifications")}},
        {"unity", "gnome-control-center", {QStringLiteral("notifications")}},
        {"budgie", "budgie-control-center", {QStringLiteral("notifications")}},
        {"kde", "systemsettings", {QStringLiteral("kcm_notifications")}},
        {"kde", "systemsettings5", {QStringLiteral("kcm_notifications")}},
        {"xfce", "xfce4-notifyd-config", {}},
        {"x-cinnamon", "cinnamon-settings", {QStringLiteral("notifications")}},
        {"mate", "mate-notification-properties", {}},
        {"lxqt", "lxqt-config-notificationd", {}},
    };
    return table;
}

std::mutex s_seamsMutex;
std::optional<DesktopSettings::Seams> s_seams; // guarded by s_seamsMutex

DesktopSettings::Seams liveSeams()
{
    // findExecutable gives the absolute path found on the search path, or an empty string.
    return {[](const QString &name) { return QStandardPaths::findExecutable(name); },
            [](const DesktopSettings::Command &command) {
                return QProcess::startDetached(command.program, command.arguments);
            }};
}

} // namespace

std::optional<DesktopSettings::Command> DesktopSettings::notificationSettingsCommand(const QString &currentDesktop,
                                                                                    const ProgramFinder &findProgram)
{
    if (!findProgram)
        return std::nullopt;
    // For example, "ubuntu:GNOME" gives "ubuntu", which matches no entry, then "gnome", which
    // yields gnome-control-center with notifications when it is installed.
    const QStringList desktops = currentDesktop.toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &desktop : desktops) {
        for (const Entry &entry : entries()) {
            if (desktop.trimmed() != QLatin1String(entry.desktop))
                continue;
            const QString program = findProgram(QString::fromLatin1(entry.program));
            // A missing program lets a later entry or desktop be tried.
            if (!program.isEmpty())
                return Command{program, entry.arguments};
        }
    }
    return std::nullopt;
}

bool DesktopSettings::openNotificationSettings()
{
    Seams seams = liveSeams();
    {
        // The seams are copied under the lock and used after it, so a launch never runs while
        // holding the mutex.
        std::lock_guard lock(s_seamsMutex);
        if (s_seams)
            seams = *s_seams;
    }
    const auto command = notificationSettingsCommand(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), seams.findProgram);
    if (!command) {
        qCInfo(lcDesktopSettings) << "no notification settings known for this desktop";
        return false;
    }
    // An empty launcher counts as not started.
    const bool started = seams.launch && seams.launch(*command);
    if (!started)
        qCWarning(lcDesktopSettings) << "could not start" << command->program;
    return started;
}

DesktopSettings::Override::Override(Seams seams)
{
    std::lock_guard lock(s_seamsMutex);
    // Keeps the seams that were in force before, so nested overrides restore them in reverse
    // order.
    m_previous = std::exchange(s_seams, std::move(seams));
}

DesktopSettings::Override::~Override()
{
    std::lock_guard lock(s_seamsMutex);
    s_seams = std::move(m_previous);
}

} // namespace tollis::app
