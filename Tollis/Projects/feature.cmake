# The projects screen: the task controllers (shared with the schedule's
# projects pane), the workspace state and its refreshes, the screen and its
# sidebar.
tollis_app_feature(Projects
  SOURCES
    ProjectsController.h ProjectsController.cpp
    ProjectsLayout.h ProjectsLayout.cpp
    ProjectsSidebarModel.h ProjectsSidebarModel.cpp
    ProjectsViewModel.h ProjectsViewModel.cpp
    TaskControllerSupport.h
    TaskListsController.h TaskListsController.cpp
    TasksController.h TasksController.cpp
  QML_FILES
    ProjectSectionView.qml
    ProjectsSidebarPaneView.qml
    ProjectsView.qml
    TaskListSidebarRowView.qml
  TRANSLATIONS projects
)
