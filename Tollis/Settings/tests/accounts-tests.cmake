# The calendar accounts tab's tests.
tollis_app_test(Settings CalendarProvidersViewModelTest)
tollis_app_test(Settings CalendarProviderPickerModelTest)
tollis_app_test(Settings CalendarProvidersWindowTest GUI LIBS Tollis::AccessibilityCheck)
