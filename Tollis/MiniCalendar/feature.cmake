# The sidebar's month calendar.
tollis_app_feature(MiniCalendar
  QML_FILES MiniCalendarView.qml
)
