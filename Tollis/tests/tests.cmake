# The shell's tests.
tollis_app_test(. ContentViewModelTest)
tollis_app_test(. SidebarModelTest)
tollis_app_test(. tollisAppTest)
tollis_app_test(. MainWindowTest GUI)

# A clicked alarm starts the application over D-Bus activation: main.cpp as
# shipped, with a recorder of the meetings it is asked to open.
if(TARGET Tollis::AlarmAgentTesting)
  qt_add_executable(tollis-test-build main.cpp tests/OpenMeetRecorder.cpp)
  target_link_libraries(tollis-test-build PRIVATE TollisApp TollisAppplugin)
  tollis_add_test(Tollis AlarmClickActivationTest LIBS Tollis::AlarmAgentTesting
    SOURCES ${PROJECT_SOURCE_DIR}/Platform/tests/NotificationTestBus.cpp)
  target_compile_definitions(Tollis_AlarmClickActivationTest PRIVATE
    TOLLIS_TEST_APPLICATION="$<TARGET_FILE:tollis-test-build>")
  add_dependencies(Tollis_AlarmClickActivationTest tollis-test-build)
endif()
