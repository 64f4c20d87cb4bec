#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tollis::app {

// Opens the desktop's own settings where the user decides how the
// application's notifications are shown. Each desktop has its settings
// program; the one for the desktop named in XDG_CURRENT_DESKTOP is started
// detached, with an argument list (never through a shell), when it is
// installed. Any other desktop, or one whose program is missing: nothing.
class DesktopSettings
{
public:
    DesktopSettings() = delete;

    struct Command
    {
        QString program; // the absolute path of the installed program
        QStringList arguments;
        friend bool operator==(const Command &, const Command &) = default;
    };

    // Finds a program by name; empty when it is not installed.
    using ProgramFinder = std::function<QString(const QString &name)>;
    // Starts a command detached; whether it started.
    using Launcher = std::function<bool(const Command &)>;

    // The command for `currentDesktop` (the colon-separated names of
    // XDG_CURRENT_DESKTOP, most specific first; case does not matter).
    [[nodiscard]] static std::optional<Command> notificationSettingsCommand(const QString &currentDesktop,
                                                                            const ProgramFinder &findProgram);

    // Starts the command for this session's desktop; false when there is
    // none or it did not start.
    static bool openNotificationSettings();

    // How a session finds and starts the settings program.
    struct Seams
    {
        ProgramFinder findProgram;
        Launcher launch;
    };

    // Replaces the seams while it lives (tests find programs of their own
    // and record the request instead of starting anything).
    class Override
    {
    public:
        explicit Override(Seams seams);
        ~Override();
        Override(const Override &) = delete;
        Override &operator=(const Override &) = delete;

    private:
        std::optional<Seams> m_previous;
    };
};

} // namespace tollis::app
