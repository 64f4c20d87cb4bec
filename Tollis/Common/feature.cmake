# What several screens share: overlays, keeping the focused control in view
# and the keyboard on a control when its own goes, colours, symbols, date
# formats, the clock and the account wiring.
tollis_app_feature(Common
  SOURCES
    AccessibleEnabledState.h AccessibleEnabledState.cpp
    CalendarProviderController.h CalendarProviderController.cpp
    Color.h Color.cpp
    DefaultCalendarStore.h DefaultCalendarStore.cpp
    FailureLogger.h FailureLogger.cpp
    FocusKeeper.h FocusKeeper.cpp
    FocusScroller.h FocusScroller.cpp
    KeyboardFocus.h KeyboardFocus.cpp
    LinkOpener.h LinkOpener.cpp
    AppClock.h AppClock.cpp
    CalendarContext.h CalendarContext.cpp
    DateFormat.h DateFormat.cpp
    StoreRepairNotices.h StoreRepairNotices.cpp
    SystemSymbol.h SystemSymbol.cpp
    TaskAccountWiring.h TaskAccountWiring.cpp
    UserEntityDisplay.h UserEntityDisplay.cpp
  QML_FILES
    DeleteConfirmationOverlayView.qml
    ScreenPlaceholder.qml
    StoreRepairNoticeView.qml
    SymbolIcon.qml
  TRANSLATIONS common
)
