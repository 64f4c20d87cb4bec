import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The root view of a main window: the sidebar and the detail area. All
// state lives in ContentViewModel.
Item {
    id: root

    readonly property ContentViewModel viewModel: ContentViewModel {}

    palette.highlight: AppColor.accent

    SplitView {
        anchors.fill: parent
        orientation: Qt.Horizontal

        Pane {
            id: sidebar
            objectName: "sidebar"
            SplitView.preferredWidth: 264
            SplitView.minimumWidth: 220
            SplitView.maximumWidth: 320
            visible: root.viewModel.isSidebarVisible
            padding: 0

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                ListView {
                    id: sidebarList
                    objectName: "sidebarList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    interactive: false
                    // The rows move the keyboard focus themselves (see the
                    // delegate); currentIndex is the row Tab lands on.
                    keyNavigationEnabled: false
                    currentIndex: Math.max(0, root.viewModel.selectedRow)
                    model: SidebarModel { id: sidebarModel }

                    Accessible.role: Accessible.List
                    Accessible.name: qsTrId("sidebar-menu-title")

                    // Makes `row` the list's Tab stop. Keyboard focus moves
                    // first: a row holding it cannot stop being a Tab stop.
                    function moveCurrent(row: int, reason: int) {
                        if (sidebarList.activeFocus)
                            sidebarList.itemAtIndex(row).forceActiveFocus(reason)
                        sidebarList.currentIndex = row
                    }

                    Connections {
                        target: root.viewModel
                        function onSelectionChanged() {
                            if (root.viewModel.selectedRow >= 0)
                                sidebarList.moveCurrent(root.viewModel.selectedRow, Qt.OtherFocusReason)
                        }
                    }

                    header: Label {
                        width: ListView.view.width
                        text: qsTrId("sidebar-menu-title")
                        font.bold: true
                        color: palette.placeholderText
                        leftPadding: 16
                        topPadding: 14
                        bottomPadding: 6
                    }

                    delegate: ItemDelegate {
                        id: row

                        required property int index
                        required property int item
                        required property string title
                        required property string iconName

                        objectName: "sidebarRow-" + iconName
                        width: ListView.view.width
                        leftPadding: 18
                        text: title
                        icon.source: SystemSymbol.source(iconName)
                        icon.color: highlighted ? palette.highlightedText : AppColor.accent
                        // The selected row is white on the accent's fill shade.
                        palette.highlightedText: "white"
                        icon.width: 18
                        icon.height: 18
                        highlighted: root.viewModel.selectedRow === index
                        // The list is one Tab stop, its current row; the
                        // arrow keys, Home and End move between rows.
                        focusPolicy: ListView.isCurrentItem ? Qt.StrongFocus : Qt.ClickFocus
                        onClicked: root.viewModel.select(item)

                        Keys.onPressed: event => {
                            const target = sidebarModel.rowForKey(index, event.key)
                            if (target < 0)
                                return
                            event.accepted = true
                            // A move by key keeps the focus ring, as Tab does.
                            sidebarList.moveCurrent(target, Qt.TabFocusReason)
                        }

                        Accessible.focusable: true
                        Accessible.selectable: true
                        Accessible.selected: highlighted

                        background: Rectangle {
                            x: 8
                            width: parent.width - 16
                            height: parent.height
                            radius: 6
                            color: row.highlighted ? AppColor.accentFill
                                   : row.hovered ? Qt.rgba(0, 0, 0, 0.06) : "transparent"

                            Rectangle {
                                objectName: "focusRing"
                                anchors.fill: parent
                                radius: parent.radius
                                color: "transparent"
                                border.width: 2
                                border.color: row.highlighted ? palette.highlightedText : palette.highlight
                                visible: row.visualFocus
                            }
                        }
                    }
                }

                MenuSeparator { Layout.fillWidth: true; padding: 0 }

                MiniCalendarView {
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.topMargin: 10
                    Layout.bottomMargin: 10
                    // One named group for screen readers; the view names itself.
                    Accessible.role: Accessible.Grouping
                    onSelectDate: day => root.viewModel.selectDate(day)
                }

                MenuSeparator { Layout.fillWidth: true; padding: 0 }

                UserProfileChipView {
                    Layout.fillWidth: true
                }
            }
        }

        Pane {
            id: detail
            objectName: "detail"
            SplitView.fillWidth: true
            padding: 0

            ToolButton {
                objectName: "sidebarToggle"
                z: 1
                x: 6
                y: 6
                // The name a screen reader says and the tooltip; the button
                // shows only its icon.
                text: root.viewModel.isSidebarVisible ? qsTrId("sidebar-toggle-hide") : qsTrId("sidebar-toggle-show")
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("sidebar.left")
                icon.color: palette.buttonText
                onClicked: root.viewModel.toggleSidebar()
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: text + " (" + sidebarShortcut.nativeText + ")"
            }

            Shortcut {
                id: sidebarShortcut
                sequence: "Ctrl+Alt+S"
                onActivated: root.viewModel.toggleSidebar()
            }

            Loader {
                objectName: "detailScreen"
                anchors.fill: parent
                // A screen is made when its row becomes selected and dropped
                // when another is; the same row again changes nothing.
                sourceComponent: {
                    if (!root.viewModel.hasSelection)
                        return placeholder
                    switch (root.viewModel.selectedSidebarItem) {
                    case SidebarItem.Schedule: return schedule
                    case SidebarItem.Projects: return projects
                    case SidebarItem.Bitacora: return bitacora
                    }
                    return placeholder
                }
            }
        }
    }

    // Tells of a damaged store that a screen's load met, over any screen.
    StoreRepairNoticeView {}

    Component {
        id: placeholder

        Item {
            objectName: "detailPlaceholder"

            ColumnLayout {
                anchors.centerIn: parent
                spacing: 16

                Image {
                    Layout.alignment: Qt.AlignHCenter
                    source: "images/VornadLogo.svg"
                    sourceSize.width: 165
                    fillMode: Image.PreserveAspectFit
                }

                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTrId("detail-select-option-text")
                }
            }
        }
    }

    // The screens are made from their files, not their types, so that a
    // screen's views load when it is first shown rather than with the
    // window, which starts on the placeholder.
    Component {
        id: schedule
        Loader {
            Component.onCompleted: setSource(Qt.resolvedUrl("Schedule/DailyEventsView.qml"), {handOff: root.viewModel})
        }
    }

    Component {
        id: projects
        Loader { source: Qt.resolvedUrl("Projects/ProjectsView.qml") }
    }

    Component {
        id: bitacora
        Loader { source: Qt.resolvedUrl("Logbook/BitacoraView.qml") }
    }
}
