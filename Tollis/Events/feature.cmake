# The event form and the meeting detail, with the repeat options, the
# readable repeat rule and the hours-and-minutes duration they show.
tollis_app_feature(Events
  SOURCES
    CreateEventViewModel.h CreateEventViewModel.cpp
    DurationFormat.h DurationFormat.cpp
    EventFormValues.h
    MeetDetailViewModel.h MeetDetailViewModel.cpp
    RecurrenceSummaryUtil.h RecurrenceSummaryUtil.cpp
    RepeatOption.h RepeatOption.cpp
  QML_FILES
    CreateEventView.qml
    MeetDetailView.qml
    TimeOfDayField.qml
  TRANSLATIONS events
)
