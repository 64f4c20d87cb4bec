#pragma once

#include <QString>

#include <optional>

namespace tollis::platform {

// Access to the calendar folder, the system calendar of this platform.
// The codes are the ones the calendar-access rules speak of.
enum class CalendarAuthorizationStatus : int {
    notDetermined = 0, // the folder does not exist yet
    restricted = 1,
    denied = 2,        // it exists but cannot be read and written
    fullAccess = 3,    // it exists and can be read and written
    writeOnly = 4,
};

struct CalendarAccessRequest
{
    bool granted = false;
    std::optional<QString> error; // why the request itself failed
};

// Whether the application may use the calendar folder (vdir layout), whose
// root is $TOLLIS_CALENDAR_HOME, else $XDG_DATA_HOME/calendars. Nothing is
// remembered between calls: the folder is looked at each time.
class CalendarAccess
{
public:
    CalendarAccess() = delete;

    // The root as the environment gives it now.
    [[nodiscard]] static QString defaultRootPath();

    // `rootPath` empty: the default root.
    [[nodiscard]] static CalendarAuthorizationStatus status(const QString &rootPath = {});

    // Asking for full access creates the root (owner-only) when it does not
    // exist and answers granted once it can be used. An existing root that
    // cannot be used is not granted; a root that cannot be created is an
    // error with its reason.
    [[nodiscard]] static CalendarAccessRequest requestFullAccess(const QString &rootPath = {});
};

} // namespace tollis::platform
