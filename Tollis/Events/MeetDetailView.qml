import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One meeting in a compact panel: name, time, repeat rule, calendar, place,
// description and link, with edit, delete, alarm and join. The host gives
// the meeting (`meet`, a MeetEntity from a model role or a C++ type) and
// handles editRequested and deleteRequested; the panel never closes itself.
Pane {
    id: root
    objectName: "meetDetailView"

    required property var meet

    // The panel's state, for hosts and tests.
    readonly property MeetDetailViewModel viewModel: detail

    signal editRequested()
    signal deleteRequested()

    readonly property color secondaryColor: palette.placeholderText
    readonly property real subheadlineSize: Math.max(8, font.pointSize * 0.95)

    width: 320
    padding: 16

    MeetDetailViewModel {
        id: detail
        meet: root.meet
        onEditRequested: root.editRequested()
        onDeleteRequested: root.deleteRequested()
    }

    // An icon and its text, in the secondary style.
    component InfoRow: RowLayout {
        id: row
        property string symbol
        property string text
        Layout.fillWidth: true
        spacing: 8

        SymbolIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 1
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            symbol: row.symbol
            color: root.secondaryColor
        }

        Label {
            Layout.fillWidth: true
            text: row.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pointSize: root.subheadlineSize
            color: root.secondaryColor
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: root.palette.mid
        opacity: 0.5
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        // The name, then at least 16 points, then the buttons at the end.
        Item {
            Layout.fillWidth: true
            implicitHeight: Math.max(nameLabel.implicitHeight, buttons.implicitHeight)

            Label {
                id: nameLabel
                objectName: "meetDetailName"
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.rightMargin: 16
                text: detail.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.bold: true
                font.pointSize: root.font.pointSize * 1.1
            }

            Row {
                id: buttons
                anchors.right: parent.right
                anchors.top: parent.top
                spacing: 8

                // Hidden buttons keep their place: no width, no click, unseen
                // by assistive technology.
                ToolButton {
                    objectName: "meetDetailEdit"
                    readonly property real shownWidth: detail.isEditable ? implicitWidth : 0
                    width: shownWidth
                    opacity: detail.isEditable ? 1 : 0
                    enabled: detail.isEditable
                    Accessible.ignored: !detail.isEditable
                    activeFocusOnTab: detail.isEditable
                    display: AbstractButton.IconOnly
                    icon.source: SystemSymbol.source("pencil")
                    icon.color: root.secondaryColor
                    Accessible.name: qsTrId("meet-detail-edit-button")
                    ToolTip.text: Accessible.name
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: detail.requestEdit()
                }

                ToolButton {
                    objectName: "meetDetailDelete"
                    readonly property real shownWidth: detail.isDeletable ? implicitWidth : 0
                    width: shownWidth
                    opacity: detail.isDeletable ? 1 : 0
                    enabled: detail.isDeletable
                    Accessible.ignored: !detail.isDeletable
                    activeFocusOnTab: detail.isDeletable
                    display: AbstractButton.IconOnly
                    icon.source: SystemSymbol.source("trash")
                    icon.color: "#FF3B30"
                    Accessible.name: qsTrId("meet-detail-delete-button")
                    ToolTip.text: Accessible.name
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: detail.requestDelete()
                }

                ToolButton {
                    id: alarmButton
                    objectName: "meetDetailAlarm"
                    visible: detail.showsAlarmControls
                    enabled: !detail.isTogglingAlarm
                    display: AbstractButton.IconOnly
                    // The spinner shows only when arming takes a while.
                    property bool showsBusy: false
                    icon.source: SystemSymbol.source(detail.isAlarmSet ? "alarm.fill" : "alarm")
                    icon.color: showsBusy ? "transparent" : detail.isAlarmSet ? detail.color : root.secondaryColor
                    Accessible.name: qsTrId("meet-alarm-button")
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: detail.isAlarmSet
                    ToolTip.text: Accessible.name
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: detail.toggleAlarm()

                    Timer {
                        interval: 150
                        running: detail.isTogglingAlarm
                        onTriggered: alarmButton.showsBusy = true
                    }
                    Connections {
                        target: detail
                        function onAlarmChanged() {
                            if (!detail.isTogglingAlarm)
                                alarmButton.showsBusy = false
                        }
                    }

                    BusyIndicator {
                        objectName: "meetDetailAlarmBusy"
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        running: alarmButton.showsBusy
                        visible: running
                    }
                }
            }
        }

        InfoRow {
            objectName: "meetDetailTime"
            symbol: "clock"
            text: detail.timeRangeText
        }

        InfoRow {
            objectName: "meetDetailRepeat"
            visible: detail.repeatSummary !== ""
            symbol: "repeat"
            text: detail.repeatSummary
        }

        RowLayout {
            objectName: "meetDetailCalendar"
            Layout.fillWidth: true
            visible: detail.showsCalendar
            spacing: 8

            Rectangle {
                Layout.leftMargin: 2
                Layout.rightMargin: 2
                Layout.preferredWidth: 10
                Layout.preferredHeight: 10
                radius: 5
                color: detail.color
            }

            Label {
                Layout.fillWidth: true
                text: detail.calendarName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: root.subheadlineSize
                color: root.secondaryColor
            }
        }

        InfoRow {
            objectName: "meetDetailLocation"
            visible: detail.showsLocation
            symbol: "mappin.and.ellipse"
            text: detail.location
        }

        Divider { visible: detail.showsDescription }

        // Our own rich text of the description: it names no resource, so
        // nothing is loaded to show it. A click opens the first link shown.
        // Screen readers get the text itself, not the markup.
        Text {
            id: description
            objectName: "meetDetailDescription"
            Layout.fillWidth: true
            visible: detail.showsDescription
            // Hidden, it is out of the accessibility tree too.
            Accessible.ignored: !visible
            text: detail.descriptionRichText
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            color: root.palette.text
            font: root.font
            activeFocusOnTab: true
            Accessible.role: Accessible.StaticText
            Accessible.name: detail.descriptionPlainText
            Accessible.description: detail.hasDescriptionLink ? qsTrId("meet-detail-description-link-hint") : ""
            Accessible.onPressAction: detail.openDescriptionLink()
            Keys.onReturnPressed: detail.openDescriptionLink()
            Keys.onSpacePressed: detail.openDescriptionLink()

            TapHandler {
                onTapped: detail.openDescriptionLink()
            }

            Rectangle {
                anchors.fill: parent
                anchors.margins: -2
                visible: description.activeFocus
                color: "transparent"
                border.color: root.palette.highlight
                radius: 3
            }
        }

        Divider { visible: detail.hasLink }

        ColumnLayout {
            Layout.fillWidth: true
            visible: detail.hasLink
            spacing: 6

            Button {
                id: joinButton
                objectName: "meetDetailJoin"
                Layout.fillWidth: true
                // White where it reads on the meeting's colour, else a
                // shade that does (orange, yellow and teal are too light).
                readonly property color textColor: AppColor.readableTextOn("white", detail.color, root.palette.window)
                text: qsTrId("meet-detail-join-button")
                icon.source: SystemSymbol.source("video.fill")
                icon.color: textColor
                onClicked: detail.openMeetingLink()

                contentItem: RowLayout {
                    spacing: 6
                    Item { Layout.fillWidth: true }
                    SymbolIcon {
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        symbol: "video.fill"
                        color: joinButton.textColor
                    }
                    Label {
                        objectName: "meetDetailJoinLabel"
                        text: joinButton.text
                        color: joinButton.textColor
                        font.bold: true
                    }
                    Item { Layout.fillWidth: true }
                }

                background: Rectangle {
                    implicitHeight: 30
                    radius: 7
                    color: joinButton.down ? Qt.darker(detail.color, 1.15) : detail.color
                    border.width: joinButton.visualFocus ? 2 : 0
                    border.color: root.palette.highlight
                }
            }

            AbstractButton {
                id: linkButton
                objectName: "meetDetailLink"
                Layout.fillWidth: true
                text: detail.linkText
                focusPolicy: Qt.StrongFocus
                Accessible.name: text
                Accessible.onPressAction: clicked()
                onClicked: detail.openMeetingLink()

                contentItem: Label {
                    text: linkButton.text
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    font.pointSize: Math.max(7, root.font.pointSize * 0.85)
                    font.underline: true
                    color: "#007AFF"
                }

                background: Rectangle {
                    color: "transparent"
                    border.width: linkButton.visualFocus ? 1 : 0
                    border.color: root.palette.highlight
                    radius: 3
                }
            }
        }
    }
}
