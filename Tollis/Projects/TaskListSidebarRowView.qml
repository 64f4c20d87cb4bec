import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One task list in a project's section of the projects sidebar: the list
// symbol (a spinner while the list is being deleted), the name renamed in
// place and a star on the project's default list, on a highlight while the
// list is selected. A click anywhere on the row, or Return on it, selects
// the list unless its name is being edited; a right click or the Menu key
// asks for the row's menu. While the list is being deleted the row takes no
// input. Owns no data: every change goes out through the signals.
Item {
    id: root

    required property string listId
    required property taskListItem list
    required property string name
    required property bool isDefault
    required property bool isSelected
    required property bool isDeleting
    readonly property bool isEditingName: nameLabel.isEditing

    signal select()
    signal rename(string name, PendingAction action)
    // `item` and the point in it where the menu belongs.
    signal menuRequested(Item item, point position)

    function choose() {
        if (!nameLabel.isEditing && !root.isDeleting)
            root.select()
    }

    implicitWidth: row.implicitWidth + 2 * 8
    implicitHeight: row.implicitHeight + 2 * 5
    enabled: !isDeleting
    AccessibleEnabledState.reported: true
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: root.name
    Accessible.selected: root.isSelected
    Accessible.onPressAction: root.choose()
    Keys.onReturnPressed: root.choose()
    Keys.onEnterPressed: root.choose()
    Keys.onSpacePressed: root.choose()
    Keys.onMenuPressed: root.menuRequested(root, Qt.point(8, root.height))

    Rectangle {
        objectName: "listRowHighlight"
        anchors.fill: parent
        radius: 6
        color: root.isSelected ? Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.15) : "transparent"
        border.width: root.activeFocus ? 1 : 0
        border.color: palette.highlight
    }

    TapHandler {
        onTapped: root.choose()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => root.menuRequested(root, eventPoint.position)
    }

    RowLayout {
        id: row
        x: 8
        width: parent.width - 2 * 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Item {
            Layout.preferredWidth: 16
            implicitHeight: 16

            SymbolIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                visible: !spinner.visible
                symbol: "list.bullet"
                color: root.isSelected ? palette.highlight : palette.placeholderText
            }

            SmallSpinner {
                id: spinner
                objectName: "listRowSpinner"
                anchors.centerIn: parent
                busy: root.isDeleting
            }
        }

        InlineEditableLabel {
            id: nameLabel
            objectName: "listRowName"
            Layout.fillWidth: true
            // The star follows the name, not the row's end.
            Layout.maximumWidth: isEditing ? Number.POSITIVE_INFINITY : Math.ceil(implicitWidth)
            text: root.name
            font: Qt.application.font
            onCommit: (text, action) => root.rename(text, action)
        }

        SymbolIcon {
            objectName: "listRowStar"
            visible: root.isDefault
            Layout.preferredWidth: 11
            Layout.preferredHeight: 11
            symbol: "star.fill"
            color: palette.highlight
            Accessible.ignored: false
            Accessible.role: Accessible.StaticText
            Accessible.name: qsTrId("task-lists-default-badge")
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
    }
}
