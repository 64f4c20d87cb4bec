# The day timeline and its pieces: the layout and geometry rules, the
# models over the real alarm engine, and the views in a small window.
set(_schedule_bus ${PROJECT_SOURCE_DIR}/Platform/tests/NotificationTestBus.cpp)
tollis_app_test(Schedule DailyScheduleLayoutUtilTest)
tollis_app_test(Schedule DailyScheduleGeometryTest)
tollis_app_test(Schedule DailyScheduleTimelineModelTest OFFSCREEN)
tollis_app_test(Schedule DailyEventCardControllerTest OFFSCREEN SOURCES ${_schedule_bus})
target_include_directories(Tollis_DailyEventCardControllerTest PRIVATE ${PROJECT_SOURCE_DIR}/Platform/tests)
