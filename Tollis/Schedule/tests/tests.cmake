# The day timeline and its pieces: the layout and geometry rules, the
# models over the real alarm engine, and the views in a small window.
set(_schedule_bus ${PROJECT_SOURCE_DIR}/Platform/tests/NotificationTestBus.cpp)
tollis_app_test(Schedule DailyScheduleLayoutUtilTest)
tollis_app_test(Schedule DailyScheduleGeometryTest)
tollis_app_test(Schedule DailyScheduleTimelineModelTest OFFSCREEN)
tollis_app_test(Schedule DailyEventCardControllerTest OFFSCREEN SOURCES ${_schedule_bus})
target_include_directories(Tollis_DailyEventCardControllerTest PRIVATE ${PROJECT_SOURCE_DIR}/Platform/tests)
tollis_app_test(Schedule DailyEventsDateNavigatorViewModelTest OFFSCREEN SOURCES ${_schedule_bus})
target_include_directories(Tollis_DailyEventsDateNavigatorViewModelTest PRIVATE ${PROJECT_SOURCE_DIR}/Platform/tests)
tollis_app_test(Schedule DailyEventsTimeRangeControlTest)
tollis_app_test(Schedule AllDayEventsModelTest)
tollis_app_test(Schedule PopoverPlacementUtilTest)
tollis_app_test(Schedule ScheduleViewsWindowTest GUI LIBS Tollis::AccessibilityCheck SOURCES ${_schedule_bus})
target_include_directories(Tollis_ScheduleViewsWindowTest PRIVATE ${PROJECT_SOURCE_DIR}/Platform/tests)
# The daily screen's model over the real registry, keyring, calendar folder,
# alarm engine and a loopback event backend.
tollis_app_test(Schedule DailyEventsViewModelTest OFFSCREEN SOURCES ${_schedule_bus}
  LIBS PkgConfig::APP_CPPHTTPLIB nlohmann_json::nlohmann_json)
target_include_directories(Tollis_DailyEventsViewModelTest PRIVATE ${PROJECT_SOURCE_DIR}/Platform/tests)
tollis_app_test(Schedule DailyEventsWindowTest GUI LIBS Tollis::AccessibilityCheck)
