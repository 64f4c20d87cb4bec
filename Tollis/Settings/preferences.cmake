# The alarm and calendars tabs of the settings sheet: their view models, the
# writer that stores every change of the calendars tab (and the delayed
# deactivation of a hidden calendar's alarms), and the desktop's
# notification settings.
tollis_app_feature(Settings
  SOURCES
    AlarmSettingsViewModel.h AlarmSettingsViewModel.cpp
    CalendarVisibilityRowsModel.h CalendarVisibilityRowsModel.cpp
    CalendarVisibilitySettingsViewModel.h CalendarVisibilitySettingsViewModel.cpp
    CalendarVisibilityWriter.h CalendarVisibilityWriter.cpp
    DesktopSettings.h DesktopSettings.cpp
  QML_FILES
    AlarmSettingsView.qml
    CalendarVisibilitySettingsView.qml
    PreferencePaneFrame.qml
  TRANSLATIONS preferences
)
