# The per-project logbook.
tollis_app_feature(Logbook
  QML_FILES BitacoraView.qml
)
