# The task list views: inline editing widgets, task rows, one list's plain
# rows, the Eisenhower matrix, a project's overview and the projects
# screen's detail pane. Views own no data; their state types live beside
# them.
tollis_app_feature(TaskViews
  SOURCES
    AddQueue.h AddQueue.cpp
    AddRefusal.h AddRefusal.cpp
    EisenhowerQuadrant.h EisenhowerQuadrant.cpp
    InlineAddRowState.h InlineAddRowState.cpp
    InlineEditableLabelState.h InlineEditableLabelState.cpp
    KeyedListModel.h KeyedListModel.cpp
    PendingAction.h PendingAction.cpp
    ProjectItem.h
    ProjectOverviewModel.h ProjectOverviewModel.cpp
    ProjectWithDefaultListEntity.h
    ProjectWithListsEntity.h
    ProjectsDetailSelectionEnum.h ProjectsDetailSelectionEnum.cpp
    TaskArray.h TaskArray.cpp
    TaskEisenhowerMatrixState.h TaskEisenhowerMatrixState.cpp
    TaskItem.h TaskItem.cpp
    TaskListContentModel.h TaskListContentModel.cpp
    TaskListItem.h
    TaskListViewModeEnum.h TaskListViewModeEnum.cpp
    TaskListWithTasksEntity.h
    TaskRowsModel.h TaskRowsModel.cpp
    TasksDetailPaneState.h TasksDetailPaneState.cpp
  QML_FILES
    CompletedTasksDeletionView.qml
    EisenhowerQuadrantBox.qml
    EisenhowerTagChip.qml
    InlineAddRowView.qml
    InlineEditableLabel.qml
    ProjectOverviewListSectionView.qml
    QuadrantTaskRow.qml
    SmallSpinner.qml
    TaskContextMenu.qml
    TaskDragProxy.qml
    TaskEisenhowerMatrixView.qml
    TaskListContentView.qml
    TaskRowView.qml
    TasksDetailPaneView.qml
    TrailingDisclosureGroupStyle.qml
  TRANSLATIONS taskviews
)
