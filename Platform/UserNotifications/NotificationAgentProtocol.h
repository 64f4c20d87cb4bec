#pragma once

#include <QString>

namespace tollis::platform::notificationagent {

// What the application and its notification agent agree on over the
// session bus. The agent delivers the pending requests of the application's
// user-notification center; the application tells it to look at them again
// and is activated (org.freedesktop.Application) when an alarm is clicked.

// The agent: started on demand by D-Bus activation and at login.
inline const QString agentService = QStringLiteral("app.tollis.Tollis.AlarmAgent");
inline const QString agentPath = QStringLiteral("/app/tollis/Tollis/AlarmAgent");
inline const QString agentInterface = QStringLiteral("app.tollis.Tollis.AlarmAgent");
// No arguments: re-read the pending store, deliver what is due, schedule the rest.
inline const QString rescheduleMethod = QStringLiteral("Reschedule");
// The executable's file name, for starting it where activation is not installed.
inline const QString agentProgramName = QStringLiteral("tollis-alarm-agent");

// The application: its desktop entry is D-Bus activatable under this name.
inline const QString applicationService = QStringLiteral("app.tollis.Tollis");
inline const QString applicationPath = QStringLiteral("/app/tollis/Tollis");
inline const QString applicationInterface = QStringLiteral("org.freedesktop.Application");
inline const QString desktopEntry = applicationService;

// The action the agent activates when one of its notifications is clicked.
// Parameters: the request's identifier and its user info as compact JSON
// text (both "s"); the application answers it only from the agent.
inline const QString openNotificationAction = QStringLiteral("open-notification");

} // namespace tollis::platform::notificationagent
