# The shell's tests.

# The accessibility check for window tests of every folder (see the comment
# at the top of AccessibilityCheck.h):
#   tollis_app_test(<Folder> <Screen>WindowTest GUI LIBS Tollis::AccessibilityCheck)
add_library(TollisAccessibilityCheck STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AccessibilityCheck.h ${CMAKE_CURRENT_LIST_DIR}/AccessibilityCheck.cpp)
add_library(Tollis::AccessibilityCheck ALIAS TollisAccessibilityCheck)
target_include_directories(TollisAccessibilityCheck PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(TollisAccessibilityCheck PUBLIC Qt6::Quick Qt6::QuickTest Qt6::Test Qt6::DBus Tollis::TestSupport)

tollis_app_test(. AccessibilityCheckTest GUI LIBS Tollis::AccessibilityCheck)
tollis_app_test(. ContentViewModelTest)
tollis_app_test(. SidebarModelTest)
tollis_app_test(. tollisAppTest)
tollis_app_test(. MainWindowTest GUI LIBS Tollis::AccessibilityCheck)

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
