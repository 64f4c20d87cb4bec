/*
 * Forwards the settings menu command to the platform NotificationCenter as a showUserSettings
 * post.
 */
#include "AppCommands.h"

#include <Notifications/NotificationCenter.h>

namespace tollis::app {

AppCommands::AppCommands(QObject *parent)
    : QObject(parent)
{
}

void AppCommands::showUserSettings()
{
    platform::NotificationCenter::instance()->post(platform::NotificationCenter::showUserSettings);
}

} // namespace tollis::app
