import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The sidebar's month calendar: header with month steps, weekday initials
// and six weeks of days with today's disc and holiday marks. A clicked day
// (its start) goes out through selectDate. All state lives in
// MiniCalendarViewModel.
Item {
    id: root
    objectName: "miniCalendarView"

    signal selectDate(date day)

    readonly property MiniCalendarViewModel viewModel: MiniCalendarViewModel {
        onSelectDate: day => root.selectDate(day)
    }

    readonly property real cellSize: 26
    readonly property real rowSpacing: 6

    implicitWidth: 240
    implicitHeight: column.implicitHeight
    Accessible.name: qsTrId("mini-calendar-accessible-name")

    Component.onCompleted: viewModel.start()

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6

            ToolButton {
                objectName: "miniCalendarPreviousMonth"
                Layout.preferredWidth: 21
                Layout.preferredHeight: 21
                padding: 0
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("chevron.left")
                icon.width: 12
                icon.height: 12
                icon.color: palette.placeholderText
                Accessible.name: qsTrId("mini-calendar-previous-month")
                onClicked: root.viewModel.changeMonth(-1)
            }

            Label {
                objectName: "miniCalendarTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.viewModel.monthTitle
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
            }

            ToolButton {
                objectName: "miniCalendarNextMonth"
                Layout.preferredWidth: 21
                Layout.preferredHeight: 21
                padding: 0
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("chevron.right")
                icon.width: 12
                icon.height: 12
                icon.color: palette.placeholderText
                Accessible.name: qsTrId("mini-calendar-next-month")
                onClicked: root.viewModel.changeMonth(1)
            }
        }

        Row {
            Layout.fillWidth: true
            Layout.topMargin: 10

            Repeater {
                // Always seven fixed labels, not data.
                model: root.viewModel.weekdaySymbols

                Label {
                    required property string modelData
                    width: parent.width / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: palette.placeholderText
                    Accessible.ignored: true
                }
            }
        }

        GridView {
            id: grid
            objectName: "miniCalendarGrid"
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.preferredHeight: cellHeight * 6
            interactive: false
            cellWidth: width / 7
            cellHeight: root.cellSize + root.rowSpacing
            model: root.viewModel.days
            activeFocusOnTab: true
            keyNavigationEnabled: true
            currentIndex: 0
            Accessible.role: Accessible.Table
            Accessible.name: root.viewModel.monthTitle
            Keys.onReturnPressed: root.viewModel.selectDay(currentIndex)
            Keys.onEnterPressed: root.viewModel.selectDay(currentIndex)
            Keys.onSpacePressed: root.viewModel.selectDay(currentIndex)

            delegate: Item {
                id: cell
                required property int index
                required property string dayNumber
                required property bool isCurrentMonth
                required property bool isToday
                required property bool isEmphasised
                required property var markColors
                required property string tooltip
                required property string accessibleName

                objectName: "miniCalendarDay-" + index
                width: GridView.view.cellWidth
                height: GridView.view.cellHeight

                Item {
                    id: square
                    objectName: "miniCalendarDaySquare-" + cell.index
                    width: root.cellSize
                    height: root.cellSize
                    anchors.centerIn: parent

                    Accessible.role: Accessible.Button
                    Accessible.name: cell.accessibleName
                    Accessible.onPressAction: root.viewModel.selectDay(cell.index)

                    // Shows where the keyboard is.
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: "transparent"
                        border.color: palette.highlight
                        border.width: 2
                        visible: grid.activeFocus && grid.currentIndex === cell.index
                    }

                    HolidayMarkerItem {
                        id: marker
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        isToday: cell.isToday
                        colors: cell.markColors
                        backdrop: palette.window
                    }

                    Label {
                        objectName: "miniCalendarDayNumber"
                        anchors.centerIn: parent
                        text: cell.dayNumber
                        font.pixelSize: 11
                        font.bold: cell.isEmphasised
                        color: cell.isEmphasised ? marker.digitColor
                             : cell.isCurrentMonth ? palette.text
                             : Qt.rgba(palette.placeholderText.r, palette.placeholderText.g, palette.placeholderText.b, 0.4)
                    }

                    TapHandler {
                        onTapped: {
                            grid.currentIndex = cell.index
                            root.viewModel.selectDay(cell.index)
                        }
                    }

                    HoverHandler {
                        id: hover
                        onHoveredChanged: hovered ? root.viewModel.hoverEntered(cell.index)
                                                  : root.viewModel.hoverLeft(cell.index)
                    }

                    // Made only while its day is hovered: a month shows 42.
                    Loader {
                        objectName: "miniCalendarDayTooltip"
                        active: hover.hovered && cell.tooltip.length > 0
                        sourceComponent: ToolTip {
                            parent: square
                            delay: 1000
                            // Titles come from subscribed calendars: never rich text.
                            contentItem: Label {
                                text: cell.tooltip
                                textFormat: Text.PlainText
                            }
                            // After the delay is set, so that it counts.
                            Component.onCompleted: visible = true
                        }
                    }
                }
            }
        }
    }

    // One bubble above the whole grid, so later cells never cover it.
    Popup {
        id: bubble
        objectName: "miniCalendarBubble"
        readonly property int index: root.viewModel.hoveredIndex
        parent: grid
        visible: index >= 0
        closePolicy: Popup.NoAutoClose
        focus: false
        margins: 0
        padding: 0
        topPadding: 3
        bottomPadding: 3
        leftPadding: 6
        rightPadding: 6
        x: (index % 7) * grid.cellWidth + grid.cellWidth / 2 - width / 2
        y: Math.floor(index / 7) * grid.cellHeight + (grid.cellHeight - root.cellSize) / 2 - 20

        // Opaque, so no digit of the cells below shows through the titles;
        // the faint rim parts it from a dark sidebar.
        background: Rectangle {
            radius: 4
            color: "black"
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.2)
        }

        contentItem: Column {
            spacing: 2

            Repeater {
                model: root.viewModel.hoveredTitles

                Label {
                    required property string modelData
                    text: modelData
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    color: "white"
                }
            }
        }
    }
}
