/*
 * Holds whether the settings sheet is shown: a showUserSettings post or QML opens it, and QML
 * closes it.
 */
#include "UserSettingsSheetState.h"

#include <Notifications/NotificationCenter.h>

namespace tollis::app {

using platform::NotificationCenter;

UserSettingsSheetState::UserSettingsSheetState(QObject *parent)
    : QObject(parent)
{
    NotificationCenter::instance()->observe(NotificationCenter::showUserSettings, this,
                                            [this](const QVariant &) { present(); });
}

void UserSettingsSheetState::present()
{
    // Returning on no change keeps repeated posts from emitting isPresentedChanged again.
    if (m_isPresented)
        return;
    m_isPresented = true;
    Q_EMIT isPresentedChanged();
}

void UserSettingsSheetState::dismiss()
{
    if (!m_isPresented)
        return;
    m_isPresented = false;
    Q_EMIT isPresentedChanged();
}

} // namespace tollis::app
