# Tests of the alarm and calendars tabs. The alarm tab's tests run on a
# private bus of their own with a recording notification service and the
# alarm agent; the calendars tab's use the test command's bus, where the
# keyring is.
set(_preferences_bus ${PROJECT_SOURCE_DIR}/Platform/tests/NotificationTestBus.cpp)
tollis_app_test(Settings DesktopSettingsTest)
tollis_app_test(Settings CalendarVisibilitySettingsViewModelTest OFFSCREEN)
tollis_app_test(Settings CalendarVisibilitySettingsWindowTest GUI LIBS Tollis::AccessibilityCheck)
if(TARGET Tollis::AlarmAgentTesting)
  tollis_app_test(Settings AlarmSettingsViewModelTest OFFSCREEN LIBS Tollis::AlarmAgentTesting
    SOURCES ${_preferences_bus})
  tollis_app_test(Settings AlarmSettingsWindowTest GUI LIBS Tollis::AccessibilityCheck Tollis::AlarmAgentTesting
    SOURCES ${_preferences_bus})
endif()
