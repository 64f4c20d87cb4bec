# The profile chip, the settings window and its account, schedule-hours and
# help panes.
tollis_app_feature(Settings
  SOURCES
    SupportController.h SupportController.cpp
    SupportMail.h SupportMail.cpp
    UserAccountServices.h UserAccountServices.cpp
    UserProfileChipViewModel.h UserProfileChipViewModel.cpp
    UserSettingsController.h UserSettingsController.cpp
    UserSettingsSectionEnum.h UserSettingsSectionEnum.cpp
    UserSettingsViewModel.h UserSettingsViewModel.cpp
  QML_FILES
    HelpFormView.qml
    PersonalInfoFormView.qml
    ScheduleSettingsView.qml
    SettingsButtonView.qml
    SettingsFieldBox.qml
    SettingsForm.qml
    SettingsNameField.qml
    SettingsText.qml
    UserProfileChipView.qml
    UserSettingsView.qml
  TRANSLATIONS settings
)
include(${CMAKE_CURRENT_LIST_DIR}/preferences.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/accounts.cmake)
