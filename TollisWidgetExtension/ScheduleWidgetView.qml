import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import TollisWidget

// The schedule widget: a header with the day-stepping chevrons and the
// weekday badge, the all-day section in the large size, then the day's
// timed meetings or a state message. Every value comes from
// ScheduleWidgetViewModel; this file only lays them out. A drag anywhere
// moves the window; a right click or the Menu key opens its menu.
Rectangle {
    id: root
    objectName: "scheduleWidgetView"

    required property ScheduleWidgetViewModel viewModel

    // The margin a widget host keeps around a widget's content.
    readonly property int contentMargin: 14
    readonly property int captionPixelSize: 11
    readonly property int caption2PixelSize: 10

    color: viewModel.backgroundColor
    focus: true
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("schedule-widget-display-name")
    Keys.onMenuPressed: contextMenu.popup(root, root.width / 2, root.height / 2)

    MouseArea {
        id: moveArea
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        property point grab
        property bool movingByHand: false

        onPressed: mouse => {
            if (mouse.button === Qt.RightButton) {
                contextMenu.popup()
                return
            }
            // The window manager moves the window where there is one;
            // without one the window follows the pointer.
            movingByHand = !root.Window.window.startSystemMove()
            grab = Qt.point(mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            if (!movingByHand)
                return
            const pointer = mapToGlobal(mouse.x, mouse.y)
            root.Window.window.x = pointer.x - grab.x
            root.Window.window.y = pointer.y - grab.y
        }
        onReleased: movingByHand = false
    }

    component ChevronButton: AbstractButton {
        id: chevronButton
        required property bool pointsLeft
        anchors.fill: parent
        focusPolicy: Qt.TabFocus
        Accessible.name: text
        contentItem: ScheduleWidgetChevron {
            pointsLeft: chevronButton.pointsLeft
            color: root.viewModel.brandTextColor
        }
        background: Rectangle {
            color: "transparent"
            radius: 3
            border.width: chevronButton.visualFocus ? 1 : 0
            border.color: root.viewModel.brandTextColor
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: root.contentMargin
        spacing: 0

        RowLayout {
            id: header
            Layout.fillWidth: true
            Layout.bottomMargin: root.viewModel.headerBottomPadding
            spacing: 6

            // A hidden chevron leaves a clear square of its own size, so
            // the badge never moves.
            Item {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                ChevronButton {
                    objectName: "previousDayButton"
                    pointsLeft: true
                    visible: root.viewModel.showsPreviousDayButton
                    text: root.viewModel.previousDayTitle
                    onClicked: root.viewModel.showPreviousDay()
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Row {
                objectName: "weekdayDateBadge"
                Text {
                    objectName: "weekdayName"
                    text: root.viewModel.weekdayName
                    textFormat: Text.PlainText
                    color: root.viewModel.brandTextColor
                    font.pixelSize: root.viewModel.badgePixelSize
                }
                Text {
                    objectName: "dayNumber"
                    text: root.viewModel.dayNumberText
                    textFormat: Text.PlainText
                    color: root.viewModel.primaryTextColor
                    font.pixelSize: root.viewModel.badgePixelSize
                }
            }
            Item {
                Layout.preferredWidth: 12
                Layout.preferredHeight: 12
                ChevronButton {
                    objectName: "nextDayButton"
                    pointsLeft: false
                    visible: root.viewModel.showsNextDayButton
                    text: root.viewModel.nextDayTitle
                    onClicked: root.viewModel.showNextDay()
                }
            }
        }

        Column {
            id: allDaySection
            readonly property bool shown: root.viewModel.showsAllDaySection
            objectName: "allDaySection"
            visible: shown
            Layout.fillWidth: true
            spacing: 2
            bottomPadding: 15

            Text {
                text: root.viewModel.allDayHeading
                textFormat: Text.PlainText
                color: root.viewModel.secondaryTextColor
                font.pixelSize: root.caption2PixelSize
                bottomPadding: 3
            }
            Repeater {
                model: root.viewModel.allDayMeetings
                delegate: Rectangle {
                    id: allDayRow
                    required property string name
                    required property color rowColor
                    required property color tintColor
                    required property color textColor
                    width: parent.width
                    height: 12
                    radius: 3
                    color: tintColor

                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 4
                        anchors.rightMargin: 4
                        spacing: 4
                        Rectangle {
                            width: 2
                            height: parent.height
                            color: allDayRow.rowColor
                        }
                        Text {
                            width: parent.width - 6
                            anchors.verticalCenter: parent.verticalCenter
                            text: allDayRow.name
                            textFormat: Text.PlainText
                            color: allDayRow.textColor
                            font.pixelSize: 8
                            font.bold: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
            }
        }

        Text {
            objectName: "stateMessage"
            visible: root.viewModel.showsEmptyState
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: root.viewModel.stateMessage
            textFormat: Text.PlainText
            color: root.viewModel.secondaryTextColor
            font.pixelSize: root.captionPixelSize
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Column {
            id: eventList
            objectName: "eventList"
            visible: !root.viewModel.showsEmptyState
            Layout.fillWidth: true
            spacing: root.viewModel.listSpacing
            leftPadding: 1

            Rectangle {
                objectName: "allDaySeparator"
                visible: root.viewModel.showsAllDaySection
                width: eventList.width - eventList.leftPadding
                height: 1
                color: root.viewModel.separatorColor
            }
            Repeater {
                model: root.viewModel.visibleMeetings
                delegate: Column {
                    id: eventRow
                    required property int index
                    required property string name
                    required property color rowColor
                    required property string timeText
                    required property string durationText
                    width: eventList.width - eventList.leftPadding
                    spacing: root.viewModel.listSpacing

                    Item {
                        width: parent.width
                        height: root.viewModel.cardHeight
                        clip: true
                        ScheduleWidgetEventRowView {
                            width: parent.width
                            anchors.top: parent.top
                            name: eventRow.name
                            rowColor: eventRow.rowColor
                            timeText: eventRow.timeText
                            durationText: eventRow.durationText
                            showsDuration: root.viewModel.showsDuration
                            cardHeight: root.viewModel.cardHeight
                            spacing: root.viewModel.rowSpacing
                            timePixelSize: root.viewModel.timePixelSize
                            titlePixelSize: root.viewModel.titlePixelSize
                            primaryColor: root.viewModel.primaryTextColor
                            secondaryColor: root.viewModel.secondaryTextColor
                        }
                    }
                    Rectangle {
                        objectName: "rowSeparator"
                        visible: eventRow.index < root.viewModel.visibleMeetings.count - 1
                        width: parent.width
                        height: 1
                        color: root.viewModel.separatorColor
                    }
                }
            }
            Text {
                id: overflowLine
                objectName: "overflowLine"
                visible: root.viewModel.overflowCount > 0
                text: root.viewModel.overflowText
                textFormat: Text.PlainText
                color: root.viewModel.secondaryTextColor
                font.pixelSize: root.caption2PixelSize
                topPadding: 5
            }
        }

        Item {
            // Keeps the content at the top when the list is short.
            visible: !root.viewModel.showsEmptyState
            Layout.fillHeight: true
        }
    }

    // The space the list may take: rows that do not fit give way, so the
    // overflow line never runs into the bottom margin.
    FontMetrics {
        id: overflowLineMetrics
        font: overflowLine.font
    }
    Binding {
        target: root.viewModel
        property: "overflowLineHeight"
        value: Math.ceil(overflowLineMetrics.height) + overflowLine.topPadding
    }
    Binding {
        target: root.viewModel
        property: "listSpace"
        // Read through properties of the view only: the list's own rows and
        // count must not feed back into the space they are measured in.
        value: root.height - 2 * root.contentMargin - header.implicitHeight - header.Layout.bottomMargin
               - (allDaySection.shown ? allDaySection.implicitHeight : 0)
    }

    Menu {
        id: contextMenu
        objectName: "contextMenu"
        MenuItem {
            id: startAtLoginItem
            objectName: "startAtLoginItem"
            text: root.viewModel.startAtLoginTitle
            checkable: true
            checked: root.viewModel.startsAtLogin
            onTriggered: {
                root.viewModel.toggleStartAtLogin()
                // The click toggled the item itself; the file decides.
                checked = Qt.binding(() => root.viewModel.startsAtLogin)
            }
        }
        MenuItem {
            objectName: "closeItem"
            text: root.viewModel.closeTitle
            onTriggered: root.viewModel.close()
        }
    }
}
