# The profile chip and the settings sheet with its panes.
tollis_app_feature(Settings
  SOURCES UserSettingsSheetState.h UserSettingsSheetState.cpp
  QML_FILES UserProfileChipView.qml
)
include(${CMAKE_CURRENT_LIST_DIR}/preferences.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/accounts.cmake)
