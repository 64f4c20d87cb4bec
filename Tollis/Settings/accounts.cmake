# The calendar accounts tab: the accounts list, the account's settings, the
# provider picker and the delete confirmation.
tollis_app_feature(Settings
  SOURCES
    CalendarProviderAccountsModel.h CalendarProviderAccountsModel.cpp
    CalendarProviderPickerModel.h CalendarProviderPickerModel.cpp
    CalendarProvidersViewModel.h CalendarProvidersViewModel.cpp
  QML_FILES
    CalendarProvidersView.qml
    CalendarProviderAccountsListView.qml
    CalendarProviderAddRemoveControlView.qml
    CalendarProviderDetailPaneView.qml
    CalendarProviderPickerOverlayView.qml
  TRANSLATIONS accounts
)
# The folder is added once more by the call above; its tests are included once.
list(REMOVE_DUPLICATES tollis_test_folders)
