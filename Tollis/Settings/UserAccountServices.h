#pragma once

#include "UserSettingsController.h"

#include <GoogleSignInConfiguration.h>

#include <QString>

#include <functional>
#include <optional>

class QWindow;

namespace tollis::app {

// What the profile chip and the settings window reach outside themselves:
// the sign-in configuration, the backend's address, the support address,
// the window a sign-in is presented from, the widget reload and the failure
// log (links, the help mail among them, open through LinkOpener). live()
// gives the application's; a test gives its own to point them at loopback
// servers and to listen.
struct UserAccountServices
{
    // An empty client identifier turns Google sign-in off.
    login::GoogleSignInConfiguration googleSignIn;
    // Parsed by the readers; one that does not parse means no backend.
    QString apiBaseURL;
    bool networkLogging = false;
    QString supportEmail;
    // The window a Google sign-in is presented from; null when the
    // application has none.
    std::function<QWindow *()> presentingWindow;
    // Asks the desktop widget to rebuild its timeline.
    std::function<bool()> reloadWidgetTimelines;
    // The controllers' failure log (FailureLogger when empty).
    UserSettingsController::Log log;

    // The settings of the build (Secrets), the focused window (else the
    // first), WidgetCenter.
    [[nodiscard]] static UserAccountServices live();

    // live(), or a test's while an Override lives. Chips made by QML take
    // theirs from here.
    [[nodiscard]] static UserAccountServices current();

    // Replaces current() while it lives (tests).
    class Override;
};

class UserAccountServices::Override
{
public:
    explicit Override(UserAccountServices services);
    ~Override();
    Override(const Override &) = delete;
    Override &operator=(const Override &) = delete;

private:
    std::optional<UserAccountServices> m_previous;
};

} // namespace tollis::app
