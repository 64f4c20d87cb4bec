# The projects screen.
tollis_app_feature(Projects
  QML_FILES ProjectsView.qml
)
