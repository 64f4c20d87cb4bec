import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The schedule's projects pane: the title, then every project of the user
// as a collapsible section with its display list's tasks (a spinner while
// loading, a text when there is none), then the selected day's daily
// tasks. Above it all, the confirmation before a list's completed tasks are
// deleted; an alert when that fails. The host sets `selectedDate`; state
// and rules live in ScheduleProjectsPaneViewModel.
Item {
    id: root
    objectName: "scheduleProjectsPane"

    // Any moment of the day to show.
    property date selectedDate: new Date()
    readonly property ScheduleProjectsPaneViewModel viewModel: ScheduleProjectsPaneViewModel {
        selectedDate: root.selectedDate
    }
    // The add row of the list whose completed tasks were last asked to go.
    property Item addRowAfterCompletedDeletion: null

    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("schedule-projects-panel-title")

    Component.onCompleted: viewModel.start()

    // A control that goes away with the keyboard on it (a ticked or deleted
    // task, a closed editor) hands the keyboard to its neighbour.
    FocusKeeper {
        container: root
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "scheduleProjectsTitle"
            Layout.fillWidth: true
            leftPadding: 12
            rightPadding: 12
            topPadding: 10
            bottomPadding: 10
            horizontalAlignment: Text.AlignHCenter
            text: qsTrId("schedule-projects-panel-title")
            elide: Text.ElideRight
            font.pointSize: Qt.application.font.pointSize * 1.25
            color: palette.placeholderText
        }

        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }

        Item {
            id: projectsArea
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "scheduleProjectsSpinner"
                anchors.centerIn: parent
                implicitWidth: 24
                implicitHeight: 24
                running: root.viewModel.isLoading
                visible: running
            }

            Label {
                objectName: "scheduleProjectsEmptyState"
                anchors.fill: parent
                padding: 16
                visible: !root.viewModel.isLoading && root.viewModel.isWorkspaceEmpty
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: qsTrId("projects-empty-state")
                color: palette.placeholderText
            }

            ListView {
                id: sectionList
                objectName: "scheduleProjectsSections"
                // No current row: a list gives its current row the keyboard focus, and
                // would take it from the field being typed in when a first row comes.
                currentIndex: -1
                keyNavigationEnabled: false
                // Tab brings rows below the fold into view, and meets them in
                // reading order.
                FocusScroller.enabled: true
                anchors.fill: parent
                visible: !root.viewModel.isLoading && !root.viewModel.isWorkspaceEmpty
                clip: true
                spacing: 8
                topMargin: 10
                bottomMargin: 10
                leftMargin: 10
                rightMargin: 20
                boundsBehavior: Flickable.StopAtBounds
                model: root.viewModel.sections

                ScrollBar.vertical: ScrollBar {}

                delegate: ScheduleProjectSectionView {
                    required property var model
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    objectName: "scheduleProjectSection-" + projectId
                    onSetExpanded: expanded => model.isExpanded = expanded
                    onToggleDone: (task, done, action) => root.viewModel.toggleTaskDone(task, done, action)
                    onRenameTask: (task, title, action) => root.viewModel.renameTask(task, title, action)
                    onDeleteTask: task => root.viewModel.deleteTask(task)
                    onSetEisenhowerTag: (task, quadrant) => root.viewModel.setTaskEisenhowerTag(task, quadrant)
                    onAddTask: (title, action) => root.viewModel.addTask(projectId, title, action)
                    onDeleteAllCompleted: tasks => {
                        root.addRowAfterCompletedDeletion = addRow
                        root.viewModel.requestDeleteAllCompleted(tasks)
                    }
                }
            }
        }

        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }

        DailyTaskSectionView {
            objectName: "dailyTaskSection"
            Layout.fillWidth: true
            // Its natural height, but never more than half the pane: the
            // rest scrolls inside it.
            Layout.fillHeight: false
            Layout.maximumHeight: root.height / 2
            section: root.viewModel.dailyTasks
            onToggleDone: taskId => root.viewModel.toggleDailyTaskDone(taskId)
            onRenameTask: (taskId, title, action) => root.viewModel.renameDailyTask(taskId, title, action)
            onDeleteTask: taskId => root.viewModel.deleteDailyTask(taskId)
            onEditingChanged: (taskId, editing) => root.viewModel.setDailyTaskEditing(taskId, editing)
            onAddTask: (title, action) => root.viewModel.addDailyTask(title, action)
        }
    }

    // Once the completed tasks are gone (and the group the keyboard came
    // from with them), the keyboard goes to their list's add row; a cancel
    // hands it back.
    CompletedTasksDeletionView {
        viewModel: root.viewModel
        focusAfterConfirm: root.addRowAfterCompletedDeletion
    }
}
