/*
 * Assembles the application's outside services from the build's Secrets, the focused or first
 * top-level window and WidgetCenter, and lets tests swap them. current() returns the living
 * Override's copy under a mutex, or else a fresh live() set. Each Override destructor restores the
 * value seen when it was built, so the earlier set returns only when overrides end innermost
 * first.
 */
#include "UserAccountServices.h"

#include "Secrets.h"

#include <WidgetCenter/WidgetCenter.h>

#include <QGuiApplication>
#include <QWindow>

#include <mutex>

namespace tollis::app {

namespace {

std::mutex overrideMutex;
// Empty unless an Override lives; it is read and written only under overrideMutex.
std::optional<UserAccountServices> overridden;

} // namespace

UserAccountServices UserAccountServices::live()
{
    UserAccountServices services;
    services.googleSignIn = Secrets::googleSignInConfiguration();
    services.apiBaseURL = Secrets::apiBaseURL();
    services.networkLogging = Secrets::isNetworkLoggingEnabled();
    services.supportEmail = Secrets::supportEmail();
    services.presentingWindow = []() -> QWindow * {
        if (QWindow *focused = QGuiApplication::focusWindow())
            return focused;
        const QWindowList windows = QGuiApplication::topLevelWindows();
        return windows.isEmpty() ? nullptr : windows.constFirst();
    };
    services.reloadWidgetTimelines = [] { return platform::WidgetCenter::reloadAllTimelines(); };
    return services;
}

UserAccountServices UserAccountServices::current()
{
    std::lock_guard lock(overrideMutex);
    return overridden ? *overridden : live();
}

UserAccountServices::Override::Override(UserAccountServices services)
{
    std::lock_guard lock(overrideMutex);
    m_previous = overridden;
    overridden = std::move(services);
}

UserAccountServices::Override::~Override()
{
    std::lock_guard lock(overrideMutex);
    overridden = m_previous;
}

} // namespace tollis::app
