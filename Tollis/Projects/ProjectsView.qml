import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The projects screen: the title, then the projects sidebar and the tasks
// detail pane side by side; the confirmations before a list or a list's
// completed tasks are deleted, over the whole screen; an alert when the
// completed tasks could not be deleted. State and rules live in
// ProjectsViewModel.
Item {
    id: root
    objectName: "projectsView"

    readonly property ProjectsViewModel viewModel: ProjectsViewModel {}

    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("projects-screen-title")

    // A control that goes away with the keyboard on it (a ticked or deleted
    // task, a closed editor) hands the keyboard to its neighbour.
    FocusKeeper {
        container: root
    }

    Component.onCompleted: viewModel.start()

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: ProjectsLayout.horizontalPadding(root.width)
        anchors.rightMargin: ProjectsLayout.horizontalPadding(root.width)
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10

            Label {
                objectName: "projectsTitle"
                text: qsTrId("projects-screen-title")
                font.pixelSize: ProjectsLayout.titleFontSize
                font.bold: true
            }

            Item {
                Layout.fillWidth: true
            }
        }

        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }

        SplitView {
            id: split
            objectName: "projectsSplit"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: Qt.Horizontal

            ProjectsSidebarPaneView {
                id: sidebar
                objectName: "projectsSidebar"
                SplitView.minimumWidth: ProjectsLayout.sidebarMinimumWidth(split.width)
                SplitView.preferredWidth: ProjectsLayout.sidebarIdealWidth(split.width)
                SplitView.maximumWidth: ProjectsLayout.sidebarMaximumWidth(split.width)
                sidebarModel: root.viewModel.sidebar
                isLoading: root.viewModel.isLoading
                onSelectList: (list, project) => root.viewModel.selectList(list, project)
                onSelectProject: project => root.viewModel.selectProject(project)
                onRenameProject: (project, name, action) => root.viewModel.renameProject(project, name, action)
                onDeleteProject: project => root.viewModel.deleteProject(project)
                onRenameList: (list, name, action) => root.viewModel.renameTaskList(list, name, action)
                onDeleteList: list => {
                    listConfirmation.fromSidebar = true
                    root.viewModel.requestDeleteTaskList(list)
                }
                onSetDefaultList: list => root.viewModel.setDefaultTaskList(list)
                onAddList: (project, name, action) => root.viewModel.addTaskList(project, name, action)
                onAddProject: (name, action) => root.viewModel.addProject(name, action)
                onToggleProjectShowEveryDay: project => root.viewModel.toggleProjectShowEveryDay(project)
                onSetProjectExpanded: (projectId, expanded) => root.viewModel.setProjectExpanded(projectId, expanded)
            }

            TasksDetailPaneView {
                id: detailPane
                objectName: "projectsDetailPane"
                SplitView.minimumWidth: ProjectsLayout.detailMinimumWidth(split.width)
                SplitView.preferredWidth: ProjectsLayout.detailIdealWidth(split.width)
                SplitView.fillWidth: true
                selection: root.viewModel.detailSelection
                isLoading: root.viewModel.isDetailLoading
                onToggleDone: (task, done, action) => root.viewModel.toggleTaskDone(task, done, action)
                onRenameTask: (task, title, action) => root.viewModel.renameTask(task, title, action)
                onDeleteTask: task => root.viewModel.deleteTask(task)
                onSetEisenhowerTag: (task, quadrant) => root.viewModel.setTaskEisenhowerTag(task, quadrant)
                onAddTask: (list, title, action) => root.viewModel.addTask(list, title, action)
                onDeleteList: list => {
                    listConfirmation.fromSidebar = false
                    root.viewModel.requestDeleteTaskList(list)
                }
                onDeleteAllCompleted: tasks => root.viewModel.requestDeleteAllCompleted(tasks)
                onSelectProject: project => root.viewModel.selectProject(project)
            }
        }
    }

    // Once a list asked from the sidebar is gone (its row disabled while it
    // goes), the keyboard goes to the control after its row; from the
    // overview, and after a cancel, it goes back where it was.
    DeleteConfirmationOverlayView {
        id: listConfirmation
        objectName: "listDeleteConfirmation"
        property bool fromSidebar: false
        focusAfterConfirm: fromSidebar ? sidebar.itemAfterDeletedList : null
        visible: root.viewModel.hasListPendingDeletion
        iconSystemName: "list.bullet"
        title: root.viewModel.listDeletionTitle
        confirmTitleKey: "task-lists-delete-confirm-button"
        cancelTitleKey: "task-lists-delete-cancel-button"
        tint: AppColor.accent
        onConfirm: root.viewModel.confirmDeleteTaskList()
        onCancel: root.viewModel.cancelDeleteTaskList()
    }

    // Above the list's confirmation when both are open. Once the completed
    // tasks are gone (and the group the keyboard came from with them), the
    // keyboard goes to their list's add row; a cancel hands it back.
    CompletedTasksDeletionView {
        z: 1001
        viewModel: root.viewModel
        focusAfterConfirm: detailPane.addRowAfterCompletedDeletion
        alertMinimumWidth: 360
    }
}
