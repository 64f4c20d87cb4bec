import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One daily task: a round done toggle (a spinner while the change runs),
// the title renamed in place and struck through once done, and a context
// menu, on a right click anywhere on the row or the Menu key, that deletes
// it at once. Owns no task: the pane keeps the toggle's and the title
// editor's state by task, so a rebuilt row shows them again.
Item {
    id: root

    required property string taskId
    required property string title
    required property bool isDone
    required property bool isToggling
    required property bool isEditingTitle

    signal toggleDone()
    signal rename(string title, PendingAction action)
    signal deleteRequested()
    signal editingChanged(bool editing)

    implicitWidth: row.implicitWidth + 2 * 12
    implicitHeight: row.implicitHeight + 2 * 6

    Keys.onMenuPressed: menu.popup(root, 12, root.height)

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => menu.popup(root, eventPoint.position.x, eventPoint.position.y)
    }

    RowLayout {
        id: row
        x: 12
        width: parent.width - 2 * 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        AbstractButton {
            id: toggle
            objectName: "dailyTaskToggle"
            implicitWidth: 20
            implicitHeight: 20
            enabled: !root.isToggling
            // Off while its change runs, for a screen reader too.
            AccessibleEnabledState.reported: true
            focusPolicy: Qt.TabFocus
            Accessible.name: qsTrId(root.isDone ? "daily-task-mark-open-button" : "daily-task-mark-done-button")
            onClicked: root.toggleDone()
            // A plain AbstractButton gets no press action from the style.
            Accessible.onPressAction: clicked()

            contentItem: Item {
                SymbolIcon {
                    anchors.fill: parent
                    visible: !spinner.visible
                    symbol: root.isDone ? "checkmark.circle.fill" : "circle"
                    color: root.isDone ? palette.highlight : palette.placeholderText
                    opacity: root.isToggling ? 0.5 : 1
                }

                SmallSpinner {
                    id: spinner
                    objectName: "dailyTaskToggleSpinner"
                    anchors.fill: parent
                    busy: root.isToggling
                }
            }

            background: Rectangle {
                radius: width / 2
                color: "transparent"
                border.color: palette.highlight
                visible: toggle.visualFocus
            }
        }

        InlineEditableLabel {
            id: titleLabel
            objectName: "dailyTaskTitleLabel"
            Layout.fillWidth: true
            text: root.title
            color: root.isDone ? palette.placeholderText : palette.text
            strikeout: root.isDone && !root.isEditingTitle
            onCommit: (title, action) => root.rename(title, action)
            onIsEditingChanged: root.editingChanged(isEditing)
        }

        Item {
            Layout.minimumWidth: 8
        }
    }

    // The pane's state opens the editor again in a row built anew.
    Binding {
        target: titleLabel
        property: "isEditing"
        value: root.isEditingTitle
        when: root.isEditingTitle
        restoreMode: Binding.RestoreNone
    }

    Menu {
        id: menu
        objectName: "dailyTaskMenu"

        MenuItem {
            objectName: "dailyTaskDeleteItem"
            text: qsTrId("projects-delete-button")
            icon.source: SystemSymbol.source("trash")
            icon.color: "#FF3B30"
            palette.windowText: "#FF3B30"
            onTriggered: root.deleteRequested()
        }
    }
}
