import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One project of the schedule's projects pane, collapsible: the header
// names the project, its display list in brackets and the number of open
// tasks (the name struck through once every task is done); open, it shows
// the list's tasks with every editing action, or a note when the project
// has no list to show. Owns no data: the pane hands in the header's values
// and the tasks, and gets every change through the signals.
TrailingDisclosureGroupStyle {
    id: root

    required property string projectId
    required property string projectName
    required property string listName
    required property bool hasList
    required property int pendingCount
    required property bool isFullyDone
    required property bool showsListName
    required property bool isExpanded
    required property taskArray tasks

    // The add row of the open section's list (null while closed or without
    // a list).
    readonly property Item addRow: root.contentItem && root.contentItem.taskList ? root.contentItem.taskList.addRow : null

    signal setExpanded(bool expanded)
    signal toggleDone(taskItem task, bool done, PendingAction action)
    signal renameTask(taskItem task, string title, PendingAction action)
    signal deleteTask(taskItem task)
    signal setEisenhowerTag(taskItem task, int quadrant)
    signal addTask(string title, PendingAction action)
    signal deleteAllCompleted(taskArray tasks)

    expanded: isExpanded
    labelFillsWidth: true
    onToggled: root.setExpanded(!root.isExpanded)

    label: RowLayout {
        spacing: 8

        SymbolIcon {
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
            symbol: "sidebar.leading"
            color: palette.highlight
        }

        Label {
            id: nameLabel
            objectName: "sectionProjectName"
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: root.projectName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pointSize: Qt.application.font.pointSize * 1.25
            font.weight: Font.DemiBold
            font.strikeout: root.isFullyDone
            color: root.isFullyDone ? palette.placeholderText : palette.text
        }

        Label {
            objectName: "sectionListName"
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            visible: root.showsListName
            //: %1 is the list's name.
            text: qsTrId("schedule-projects-list-name").arg(root.listName)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pointSize: Qt.application.font.pointSize * 0.92
            color: palette.placeholderText
        }

        Label {
            objectName: "sectionPendingCount"
            visible: root.pendingCount > 0
            text: root.pendingCount.toLocaleString(Qt.locale(), "f", 0)
            font.pointSize: Qt.application.font.pointSize * 0.85
            color: palette.placeholderText
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
    }

    content: root.hasList ? listContent : noListNote

    Component {
        id: listContent

        // The loader sizes its item to the section's width: the list is
        // indented inside it.
        Item {
            readonly property Item taskList: taskList
            implicitHeight: taskList.implicitHeight

            TaskListContentView {
                id: taskList
                objectName: "sectionTaskList"
                x: 20
                width: parent.width - 20
                height: implicitHeight
                scrolls: false
                tasks: root.tasks
                onToggleDone: (task, done, action) => root.toggleDone(task, done, action)
                onRenameTask: (task, title, action) => root.renameTask(task, title, action)
                onDeleteTask: task => root.deleteTask(task)
                onSetEisenhowerTag: (task, quadrant) => root.setEisenhowerTag(task, quadrant)
                onAddTask: (title, action) => root.addTask(title, action)
                onDeleteAllCompleted: tasks => root.deleteAllCompleted(tasks)
            }
        }
    }

    Component {
        id: noListNote

        Label {
            objectName: "sectionNoListNote"
            leftPadding: 20
            topPadding: 8
            bottomPadding: 8
            width: root.width
            wrapMode: Text.Wrap
            text: qsTrId("schedule-projects-no-default-list-text")
            font.pointSize: Qt.application.font.pointSize * 0.95
            color: palette.placeholderText
        }
    }
}
