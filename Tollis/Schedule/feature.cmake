# The day's schedule: timeline, cards, navigator and the daily screen.
tollis_app_feature(Schedule
  QML_FILES DailyEventsView.qml
)
