# The event form and detail: texts, view models over the real alarm engine,
# and both views driven in a small window.
pkg_check_modules(CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
tollis_app_test(Events RecurrenceSummaryUtilTest)
tollis_app_test(Events CreateEventViewModelTest)
tollis_app_test(Events MeetDetailViewModelTest OFFSCREEN
  SOURCES ${PROJECT_SOURCE_DIR}/Platform/tests/NotificationTestBus.cpp)
target_include_directories(Tollis_MeetDetailViewModelTest PRIVATE ${PROJECT_SOURCE_DIR}/Platform/tests)
tollis_app_test(Events EventViewsWindowTest GUI LIBS PkgConfig::CPPHTTPLIB Tollis::AccessibilityCheck)
