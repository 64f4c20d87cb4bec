import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One project in the projects sidebar as a collapsible section: a header
// row with the project's symbol (a spinner while the project is being
// deleted) and its name renamed in place, highlighted while the project is
// selected; when open, the project's lists and a row that adds a list.
// Only the chevron opens and closes the section. A click on the header, or
// Return on it, selects the project; a right click or the Menu key asks for
// its menu. While the project is being deleted the header takes no input
// and no list can be added. Owns no data: every change goes out through the
// signals.
TrailingDisclosureGroupStyle {
    id: root

    required property string projectId
    required property projectItem project
    required property string name
    required property bool showEveryDay
    required property bool hasLists
    required property bool isExpanded
    required property bool isSelected
    required property bool isDeleting
    required property TaskListsSidebarModel lists

    // The control after a list's row, for the keyboard once that list is
    // gone: the next list's row, else the row that adds a list.
    function itemAfterList(listId) {
        const column = root.contentItem
        if (!column)
            return null
        let found = false
        for (let i = 0; i < column.children.length; ++i) {
            const child = column.children[i]
            if (found && child.listId !== undefined)
                return child
            if (child.listId === listId)
                found = true
        }
        return found ? column.addListRow : null
    }

    signal selectProject()
    signal renameProject(string name, PendingAction action)
    signal projectMenuRequested(Item item, point position)
    signal selectList(taskListItem list)
    signal renameList(taskListItem list, string name, PendingAction action)
    signal listMenuRequested(Item item, point position, taskListItem list)
    signal addList(string name, PendingAction action)

    expanded: isExpanded
    labelFillsWidth: true

    label: Item {
        id: header
        objectName: "sectionHeader"

        function choose() {
            if (!root.isDeleting)
                root.selectProject()
        }

        implicitWidth: headerRow.implicitWidth + 2 * 4
        implicitHeight: headerRow.implicitHeight + 2 * 3
        enabled: !root.isDeleting
        AccessibleEnabledState.reported: true
        activeFocusOnTab: true

        Accessible.role: Accessible.Button
        Accessible.name: root.name
        Accessible.selected: root.isSelected
        Accessible.onPressAction: header.choose()
        Keys.onReturnPressed: header.choose()
        Keys.onEnterPressed: header.choose()
        Keys.onSpacePressed: header.choose()
        Keys.onMenuPressed: root.projectMenuRequested(header, Qt.point(4, header.height))

        Rectangle {
            objectName: "sectionHighlight"
            anchors.fill: parent
            radius: 6
            color: root.isSelected ? Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.15) : "transparent"
            border.width: header.activeFocus ? 1 : 0
            border.color: palette.highlight
        }

        TapHandler {
            onTapped: header.choose()
        }

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => root.projectMenuRequested(header, eventPoint.position)
        }

        RowLayout {
            id: headerRow
            x: 4
            width: parent.width - 2 * 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Item {
                implicitWidth: 18
                implicitHeight: 18

                SymbolIcon {
                    anchors.fill: parent
                    visible: !spinner.visible
                    symbol: "sidebar.leading"
                    color: palette.highlight
                }

                SmallSpinner {
                    id: spinner
                    objectName: "sectionSpinner"
                    anchors.centerIn: parent
                    busy: root.isDeleting
                }
            }

            InlineEditableLabel {
                objectName: "sectionName"
                Layout.fillWidth: true
                text: root.name
                font.family: Qt.application.font.family
                font.pointSize: Qt.application.font.pointSize * 1.05
                font.weight: Font.DemiBold
                onCommit: (text, action) => root.renameProject(text, action)
            }
        }
    }

    content: Column {
        readonly property Item addListRow: addListRow
        leftPadding: 16
        topPadding: 2
        spacing: 2

        Repeater {
            model: root.lists

            delegate: TaskListSidebarRowView {
                id: listRow
                objectName: "listRow-" + listId
                width: root.width - 16
                onSelect: root.selectList(listRow.list)
                onRename: (name, action) => root.renameList(listRow.list, name, action)
                onMenuRequested: (item, position) => root.listMenuRequested(item, position, listRow.list)
            }
        }

        Item {
            width: root.width - 16
            implicitHeight: addListRow.implicitHeight + 2 * 5

            InlineAddRowView {
                id: addListRow
                objectName: "sectionAddListRow"
                x: 8
                y: 5
                width: parent.width - 2 * 8
                // A list added while its project is being deleted would be
                // left without one.
                enabled: !root.isDeleting
                placeholderKey: "task-lists-add-button"
                font.pointSize: Qt.application.font.pointSize * 0.92
                onAdd: (name, action) => root.addList(name, action)
            }
        }
    }
}
