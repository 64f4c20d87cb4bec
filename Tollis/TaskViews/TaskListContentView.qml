import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The tasks of one list as plain rows: the open tasks, each followed by a
// divider; the completed group, closed at first and closing again whenever
// more tasks become done, whose label's context menu deletes them all; a
// text when the list has no task; the add row last. Owns no task: the host
// hands in `tasks` and gets every change through the signals. Asynchronous
// ones carry a PendingAction that the host finishes once done.
//
// With `scrolls` the list is its own scroller and builds only the rows in
// view; without, it is as tall as its content, for a host that scrolls.
Item {
    id: root

    property taskArray tasks
    property bool scrolls: true
    // Space above the first row and below the add row.
    property real topMargin: 0
    property real bottomMargin: 0
    readonly property TaskListContentModel model: listModel
    // The add row, where the keyboard goes once the completed tasks are
    // deleted.
    readonly property Item addRow: list.footerItem ? list.footerItem.addRow : null

    signal toggleDone(taskItem task, bool done, PendingAction action)
    signal renameTask(taskItem task, string title, PendingAction action)
    signal deleteTask(taskItem task)
    signal setEisenhowerTag(taskItem task, int quadrant)
    signal addTask(string title, PendingAction action)
    signal deleteAllCompleted(taskArray tasks)

    implicitHeight: scrolls ? 0 : list.contentHeight + topMargin + bottomMargin

    TaskListContentModel {
        id: listModel
        tasks: root.tasks
        onToggleDoneRequested: (task, done, action) => root.toggleDone(task, done, action)
        onRenameTaskRequested: (task, title, action) => root.renameTask(task, title, action)
        onDeleteTaskRequested: task => root.deleteTask(task)
        onSetEisenhowerTagRequested: (task, quadrant) => root.setEisenhowerTag(task, quadrant)
        onDeleteAllCompletedRequested: tasks => root.deleteAllCompleted(tasks)
    }

    ListView {
        id: list
        objectName: "taskListRows"
        // No current row: a list gives its current row the keyboard focus, and
        // would take it from the field being typed in when a first row comes.
        currentIndex: -1
        keyNavigationEnabled: false
        anchors.fill: parent
        topMargin: root.topMargin
        bottomMargin: root.bottomMargin
        interactive: root.scrolls
        clip: root.scrolls
        boundsBehavior: Flickable.StopAtBounds
        model: listModel

        ScrollBar.vertical: ScrollBar {
            policy: root.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        header: Item {
            width: ListView.view.width
            height: listModel.taskCount === 0 ? emptyState.implicitHeight : 0

            Label {
                id: emptyState
                objectName: "taskListEmptyState"
                width: parent.width
                visible: listModel.taskCount === 0
                topPadding: 20
                bottomPadding: 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("tasks-empty-state")
                color: palette.placeholderText
            }
        }

        delegate: Loader {
            id: rowLoader

            required property int index
            required property int kind
            required property string taskId
            required property string fullTitle
            required property bool isDone
            required property int quadrant
            required property bool isToggling

            width: ListView.view.width
            sourceComponent: kind === TaskRowsModel.CompletedHeaderRow ? completedHeader : taskRow

            Component {
                id: taskRow

                Column {
                    TaskRowView {
                        objectName: "taskRow-" + taskId
                        width: rowLoader.width
                        taskId: rowLoader.taskId
                        fullTitle: rowLoader.fullTitle
                        isDone: rowLoader.isDone
                        quadrant: rowLoader.quadrant
                        isToggling: rowLoader.isToggling
                        onToggleDone: listModel.toggleDone(taskId)
                        onRename: (title, action) => listModel.renameTask(taskId, title, action)
                        onMenuRequested: (item, position) => rowMenu.open(item, position, taskId, quadrant)
                    }

                    // Open rows end in a divider; done rows stand together.
                    Rectangle {
                        visible: !rowLoader.isDone
                        width: rowLoader.width
                        height: 1
                        color: palette.mid
                        opacity: 0.35
                    }

                    Item {
                        width: 1
                        height: 2
                    }
                }
            }

            Component {
                id: completedHeader

                TrailingDisclosureGroupStyle {
                    id: group
                    objectName: "completedGroup"
                    width: rowLoader.width
                    topPadding: 12
                    expanded: listModel.isCompletedExpanded
                    onToggled: listModel.isCompletedExpanded = !listModel.isCompletedExpanded
                    Keys.onMenuPressed: completedMenu.popup(group.labelItem, 24, group.labelItem.height)

                    label: Label {
                        id: completedLabel
                        objectName: "completedGroupLabel"
                        leftPadding: 24
                        rightPadding: 24 - 4
                        bottomPadding: 6
                        text: qsTrId("tasks-completed-group-label")
                                .arg(qsTrId("tasks-status-completed")).arg(listModel.completedCount)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: Qt.application.font.pointSize * 0.92
                        font.weight: Font.DemiBold
                        color: palette.highlight

                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: eventPoint => completedMenu.popup(completedLabel, eventPoint.position.x,
                                                                        eventPoint.position.y)
                        }
                    }
                }
            }
        }

        // Tab brings rows below the fold into view, and meets them in
        // reading order.
        FocusScroller.enabled: true

        footer: Item {
            readonly property Item addRow: addRow
            width: ListView.view.width
            implicitHeight: addRow.implicitHeight + 2 * 12

            InlineAddRowView {
                id: addRow
                objectName: "taskListAddRow"
                x: 24
                width: parent.width - 2 * 24
                anchors.verticalCenter: parent.verticalCenter
                placeholderKey: "tasks-add-button"
                font.pixelSize: 13
                onAdd: (title, action) => root.addTask(title, action)
            }
        }
    }

    TaskContextMenu {
        id: rowMenu
        objectName: "taskListMenu"
        onQuadrantChosen: (taskId, quadrant) => listModel.setEisenhowerTag(taskId, quadrant)
        onDeleteChosen: taskId => listModel.deleteTask(taskId)
    }

    Menu {
        id: completedMenu
        objectName: "completedGroupMenu"

        MenuItem {
            objectName: "deleteCompletedItem"
            text: qsTrId("tasks-delete-completed-button")
            icon.source: SystemSymbol.source("trash")
            icon.color: "#FF3B30"
            palette.windowText: "#FF3B30"
            onTriggered: listModel.deleteAllCompleted()
        }
    }
}
