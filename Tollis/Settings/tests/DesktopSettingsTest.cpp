// Which settings program opens the notification settings of each desktop,
// and that it is started only when installed, with an argument list.
#include "DesktopSettings.h"

#include <QtPrinting.h>

#include <gtest/gtest.h>

using tollis::app::DesktopSettings;

namespace {

// Each case gives an XDG_CURRENT_DESKTOP-style value and a finder that maps a program name to its
// path, or to an empty string when the program is not installed.
TEST(DesktopSettings, EachDesktopHasItsNotificationSettingsWhenInstalled)
{
    const auto everyProgram = [](const QString &name) { return QStringLiteral("/usr/bin/") + name; };
    // Finds only the Plasma 5 program, so KDE must fall back from systemsettings to
    // systemsettings5.
    const auto onlyPlasma5 = [](const QString &name) {
        return name == QLatin1String("systemsettings5") ? QStringLiteral("/usr/bin/systemsettings5") : QString();
    };
    const auto noProgram = [](const QString &) { return QString(); };
    struct Case
    {
        const char *name;
        const char *desktop;
        DesktopSettings::ProgramFinder finder;
        // nullopt when the desktop is unknown or its program is missing.
        std::optional<DesktopSettings::Command> expected;
    };
    const DesktopSettings::Command gnome{"/usr/bin/gnome-control-center", {"notifications"}};
    // A colon-separated list is read from its first entry: "ubuntu" is unknown, so GNOME matches.
    // A value that only starts with a known name, followed by other text, matches nothing.
    const Case cases[] = {
        {"GNOME", "GNOME", everyProgram, gnome},
        {"a list names the most specific desktop first", "ubuntu:GNOME", everyProgram, gnome},
        {"case does not matter", "gnome", everyProgram, gnome},
        {"Plasma 6", "KDE", everyProgram, DesktopSettings::Command{"/usr/bin/systemsettings", {"kcm_notifications"}}},
        {"Plasma 5", "KDE", onlyPlasma5, DesktopSettings::Command{"/usr/bin/systemsettings5", {"kcm_notifications"}}},
        {"Xfce", "XFCE", everyProgram, DesktopSettings::Command{"/usr/bin/xfce4-notifyd-config", {}}},
        {"Cinnamon", "X-Cinnamon", everyProgram,
         DesktopSettings::Command{"/usr/bin/cinnamon-settings", {"notifications"}}},
        {"MATE", "MATE", everyProgram, DesktopSettings::Command{"/usr/bin/mate-notification-properties", {}}},
        {"a desktop without its program", "GNOME", noProgram, std::nullopt},
        {"an unknown desktop", "Hyprland", everyProgram, std::nullopt},
        {"no desktop", "", everyProgram, std::nullopt},
        {"a name that only contains a known one", "GNOME-Flashback-Extra;rm -rf", everyProgram, std::nullopt},
    };
    for (const Case &c : cases) {
        // Labels any failure with the case's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopSettings::notificationSettingsCommand(QString::fromUtf8(c.desktop), c.finder), c.expected);
    }
}

TEST(DesktopSettings, OpeningStartsTheCommandOfThisSessionsDesktop)
{
    QList<DesktopSettings::Command> started;
    // The finder returns /opt/bin paths, so the expected path shows the finder was used. The
    // starter records commands instead of running them.
    const DesktopSettings::Override seams({[](const QString &name) { return QStringLiteral("/opt/bin/") + name; },
                                           [&started](const DesktopSettings::Command &command) {
                                               started.append(command);
                                               return true;
                                           }});
    // XFCE starts its command. "Unknown" returns false and starts nothing, so exactly one command
    // is recorded.
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    EXPECT_TRUE(DesktopSettings::openNotificationSettings());
    qputenv("XDG_CURRENT_DESKTOP", "Unknown");
    EXPECT_FALSE(DesktopSettings::openNotificationSettings());
    // Unset, so later tests do not inherit the desktop value.
    qunsetenv("XDG_CURRENT_DESKTOP");
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.at(0), (DesktopSettings::Command{"/opt/bin/xfce4-notifyd-config", {}}));
}

} // namespace
