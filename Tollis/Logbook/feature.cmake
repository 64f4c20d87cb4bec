# The per-project logbook.
tollis_app_feature(Logbook
  SOURCES
    BitacoraController.h BitacoraController.cpp
    BitacoraNoteKey.h
    BitacoraNoteKeeper.h BitacoraNoteKeeper.cpp
    BitacoraProjectRowState.h BitacoraProjectRowState.cpp
    BitacoraViewModel.h BitacoraViewModel.cpp
  QML_FILES
    BitacoraView.qml
    BitacoraProjectRowView.qml
  TRANSLATIONS logbook
)
