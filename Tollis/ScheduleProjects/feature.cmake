# The schedule's projects pane: every project's display list with its
# tasks, the day's daily tasks, and the deletion of a list's completed
# tasks. The daily schedule screen places it.
tollis_app_feature(ScheduleProjects
  SOURCES
    DailyTaskController.h DailyTaskController.cpp
    DailyTaskSectionModel.h DailyTaskSectionModel.cpp
    ScheduleProjectSectionsModel.h ScheduleProjectSectionsModel.cpp
    ScheduleProjectsPaneViewModel.h ScheduleProjectsPaneViewModel.cpp
  QML_FILES
    DailyTaskRowView.qml
    DailyTaskSectionView.qml
    ScheduleProjectSectionView.qml
    ScheduleProjectsPaneView.qml
  TRANSLATIONS scheduleprojects
)
