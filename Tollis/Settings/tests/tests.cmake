# The settings window's tests.
if(NOT TARGET PkgConfig::SETTINGS_CPPHTTPLIB)
  pkg_check_modules(SETTINGS_CPPHTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()

tollis_app_test(Settings UserSettingsControllerTest)
tollis_app_test(Settings SupportMailTest)
tollis_app_test(Settings UserSettingsViewModelTest)
tollis_app_test(Settings UserProfileChipViewModelTest OFFSCREEN LIBS PkgConfig::SETTINGS_CPPHTTPLIB)
tollis_app_test(Settings SettingsSignInTest OFFSCREEN LIBS PkgConfig::SETTINGS_CPPHTTPLIB)
target_include_directories(Tollis_SettingsSignInTest PRIVATE ${PROJECT_SOURCE_DIR}/Login/tests)
target_include_directories(Tollis_UserProfileChipViewModelTest PRIVATE ${PROJECT_SOURCE_DIR}/Login/tests)
target_compile_definitions(Tollis_SettingsSignInTest PRIVATE TOLLIS_OAUTH_SERVER_DIR="${PROJECT_BINARY_DIR}/Login/oauth-server")
tollis_app_test(Settings UserSettingsWindowTest GUI LIBS Tollis::AccessibilityCheck)
tollis_app_test(Settings SettingsButtonViewTest GUI)

include(${CMAKE_CURRENT_LIST_DIR}/preferences-tests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/accounts-tests.cmake)
