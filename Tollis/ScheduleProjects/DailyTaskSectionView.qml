import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The selected day's daily tasks: the title, the open tasks each with its
// divider, then the completed group ("Completed · n", closed again whenever
// more tasks are done), or a text when the day has none; the add row last.
// Owns no task: the pane's section model gives the rows and their state,
// and every change goes back through the signals.
ColumnLayout {
    id: root

    required property DailyTaskSectionModel section

    signal toggleDone(string taskId)
    signal renameTask(string taskId, string title, PendingAction action)
    signal deleteTask(string taskId)
    signal editingChanged(string taskId, bool editing)
    signal addTask(string title, PendingAction action)

    spacing: 0

    Label {
        objectName: "dailyTaskTitle"
        Layout.fillWidth: true
        leftPadding: 12
        rightPadding: 12
        topPadding: 10
        bottomPadding: 10
        horizontalAlignment: Text.AlignHCenter
        text: root.section.title
        elide: Text.ElideRight
        font.pointSize: Qt.application.font.pointSize * 1.25
        color: palette.placeholderText
    }

    Label {
        objectName: "dailyTaskEmptyState"
        Layout.fillWidth: true
        visible: root.section.taskCount === 0
        leftPadding: 16
        rightPadding: 16
        bottomPadding: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTrId("daily-task-empty-state")
        font.pointSize: Qt.application.font.pointSize * 0.95
        color: palette.placeholderText
    }

    ListView {
        id: rows
        objectName: "dailyTaskRows"
        // No current row: a list gives its current row the keyboard focus, and
        // would take it from the field being typed in when a first row comes.
        currentIndex: -1
        keyNavigationEnabled: false
        // Tab brings rows below the fold into view, and meets them in
        // reading order.
        FocusScroller.enabled: true
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: contentHeight
        visible: root.section.taskCount > 0
        interactive: contentHeight > height
        clip: interactive
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: root.section

        ScrollBar.vertical: ScrollBar {}

        delegate: Loader {
            id: rowLoader

            required property int kind
            required property string taskId
            required property string title
            required property bool isDone
            required property bool isToggling
            required property bool isEditingTitle

            width: ListView.view.width
            sourceComponent: kind === DailyTaskSectionModel.CompletedHeaderRow ? completedHeader : taskRow

            Component {
                id: taskRow

                Column {
                    DailyTaskRowView {
                        objectName: "dailyTaskRow-" + rowLoader.taskId
                        width: rowLoader.width
                        taskId: rowLoader.taskId
                        title: rowLoader.title
                        isDone: rowLoader.isDone
                        isToggling: rowLoader.isToggling
                        isEditingTitle: rowLoader.isEditingTitle
                        onToggleDone: root.toggleDone(rowLoader.taskId)
                        onRename: (title, action) => root.renameTask(rowLoader.taskId, title, action)
                        onDeleteRequested: root.deleteTask(rowLoader.taskId)
                        onEditingChanged: editing => root.editingChanged(rowLoader.taskId, editing)
                    }

                    Rectangle {
                        x: 44
                        width: rowLoader.width - 44
                        height: 1
                        color: palette.mid
                        opacity: 0.35
                    }
                }
            }

            Component {
                id: completedHeader

                TrailingDisclosureGroupStyle {
                    objectName: "dailyCompletedGroup"
                    width: rowLoader.width
                    topPadding: 12
                    expanded: root.section.isCompletedExpanded
                    onToggled: root.section.isCompletedExpanded = !root.section.isCompletedExpanded

                    label: Label {
                        objectName: "dailyCompletedGroupLabel"
                        leftPadding: 16
                        rightPadding: 16 - 4
                        bottomPadding: 6
                        text: root.section.completedLabel
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: Qt.application.font.pointSize * 0.92
                        font.weight: Font.DemiBold
                        color: palette.highlight
                    }
                }
            }
        }
    }

    InlineAddRowView {
        objectName: "dailyTaskAddRow"
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        placeholderKey: "daily-task-add-button"
        onAdd: (title, action) => root.addTask(title, action)
    }
}
