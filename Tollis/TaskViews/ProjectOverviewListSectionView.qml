import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One task list in a project's overview: a collapsible section whose header
// names the list, stars the project's default list and counts the open
// tasks, and whose body is the list's plain rows. The whole header row
// takes a right click (or the Menu key) for the delete item; only the
// chevron at its trailing edge opens and closes the section, through
// toggled(). Keeps no state: the owner passes `isExpanded`.
TrailingDisclosureGroupStyle {
    id: root

    required property string listId
    required property string name
    required property bool isDefault
    required property int pendingCount
    required property taskArray tasks
    required property bool isExpanded

    // The add row of the open section's list (null while closed).
    readonly property Item addRow: root.contentItem ? root.contentItem.taskList.addRow : null

    signal toggleDone(taskItem task, bool done, PendingAction action)
    signal renameTask(taskItem task, string title, PendingAction action)
    signal deleteTask(taskItem task)
    signal setEisenhowerTag(taskItem task, int quadrant)
    signal addTask(string title, PendingAction action)
    signal deleteList()
    signal deleteAllCompleted(taskArray tasks)

    expanded: isExpanded
    labelFillsWidth: true
    Keys.onMenuPressed: sectionMenu.popup(root.labelItem, 0, root.labelItem.height)

    label: RowLayout {
        id: header
        objectName: "overviewSectionHeader"
        spacing: 8

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => sectionMenu.popup(header, eventPoint.position.x, eventPoint.position.y)
        }

        SymbolIcon {
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            symbol: "list.bullet"
            color: palette.highlight
        }

        Label {
            objectName: "overviewSectionName"
            Layout.fillWidth: true
            Layout.maximumWidth: Math.ceil(implicitWidth)
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pointSize: Qt.application.font.pointSize * 1.3
            font.weight: Font.DemiBold
        }

        SymbolIcon {
            objectName: "overviewSectionStar"
            visible: root.isDefault
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            symbol: "star.fill"
            color: palette.highlight
            Accessible.ignored: false
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTrId("task-lists-default-badge")
        }

        Label {
            objectName: "overviewSectionCount"
            visible: root.pendingCount > 0
            text: qsTrId("project-overview-pending-count").arg(root.pendingCount)
            font.pointSize: Qt.application.font.pointSize * 0.85
            color: palette.placeholderText
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
    }

    content: Item {
        readonly property Item taskList: sectionContent
        implicitHeight: sectionContent.implicitHeight

        TaskListContentView {
            id: sectionContent
            objectName: "overviewSectionContent"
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

    Menu {
        id: sectionMenu
        objectName: "overviewSectionMenu"

        MenuItem {
            objectName: "overviewSectionDelete"
            text: qsTrId("projects-delete-button")
            icon.source: SystemSymbol.source("trash")
            icon.color: "#FF3B30"
            palette.windowText: "#FF3B30"
            onTriggered: root.deleteList()
        }
    }
}
