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
                    keyNavigationEnabled: false
                    model: SidebarModel {}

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
                        icon.width: 18
                        icon.height: 18
                        highlighted: root.viewModel.selectedRow === index
                        onClicked: root.viewModel.select(item)

                        background: Rectangle {
                            x: 8
                            width: parent.width - 16
                            height: parent.height
                            radius: 6
                            color: parent.highlighted ? palette.highlight
                                   : parent.hovered ? Qt.rgba(0, 0, 0, 0.06) : "transparent"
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
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("sidebar.left")
                icon.color: palette.buttonText
                onClicked: root.viewModel.toggleSidebar()
            }

            Shortcut {
                sequence: "Ctrl+Alt+S"
                onActivated: root.viewModel.toggleSidebar()
            }

            Loader {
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

    Component {
        id: schedule
        DailyEventsView { handOff: root.viewModel }
    }

    Component {
        id: projects
        ProjectsView {}
    }

    Component {
        id: bitacora
        BitacoraView {}
    }
}
