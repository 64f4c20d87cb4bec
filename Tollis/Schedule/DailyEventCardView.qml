import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// One timed meeting in the day timeline: a tinted block with a bar in the
// meeting's colour, its title, its time and, when it may have an alarm, the
// alarm's state. Below 26 high it is one line. A click (or Enter) opens the
// meeting's detail beside it; the detail's edit and delete close it and
// report the card's meeting. State and rules: DailyEventCardController.
Item {
    id: root
    objectName: "dailyEventCard"

    required property var meet
    // From the timeline's row: whether the meeting may get an alarm now,
    // and its two time texts.
    required property bool showsAlarmIcon
    required property string compactStartText
    required property string timeRangeText

    readonly property DailyEventCardController controller: card

    signal editRequested(var meet)
    signal deleteRequested(var meet)

    readonly property real captionSize: Math.max(7, font.pointSize * 0.85)
    readonly property real caption2Size: Math.max(7, font.pointSize * 0.78)
    readonly property font font: Qt.application.font

    clip: true
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: card.title + ", " + root.timeRangeText
    Accessible.description: root.showsAlarmIcon
                            ? qsTrId(card.isAlarmSet ? "daily-event-card-alarm-on" : "daily-event-card-alarm-off") : ""
    Accessible.onPressAction: card.showDetail()
    Keys.onReturnPressed: card.showDetail()
    Keys.onEnterPressed: card.showDetail()
    Keys.onSpacePressed: card.showDetail()

    DailyEventCardController {
        id: card
        meet: root.meet
        frameHeight: root.height
        onEditRequested: (meet) => root.editRequested(meet)
        onDeleteRequested: (meet) => root.deleteRequested(meet)
    }

    Rectangle {
        objectName: "dailyEventCardBackground"
        anchors.fill: parent
        radius: 2
        color: card.backgroundColor
    }

    Rectangle {
        width: 3
        height: parent.height
        color: card.color
    }

    component AlarmIcon: SymbolIcon {
        objectName: "dailyEventCardAlarm"
        Layout.preferredWidth: root.caption2Size * 1.3
        Layout.preferredHeight: root.caption2Size * 1.3
        visible: root.showsAlarmIcon
        symbol: card.alarmSymbol
        color: card.textColor
        opacity: 0.75
    }

    component Title: Label {
        objectName: "dailyEventCardTitle"
        text: card.title
        textFormat: Text.PlainText
        font.pointSize: root.captionSize
        font.weight: Font.DemiBold
        color: card.textColor
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    // One line: title, alarm, start time.
    RowLayout {
        id: compactRow
        objectName: "dailyEventCardCompact"
        visible: card.isCompact
        x: 3 + 6
        width: root.width - x - 6
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Title {
            Layout.maximumWidth: Math.max(0, compactRow.width - compactAlarm.implicitWidthShown - compactTime.implicitWidthShown)
        }

        AlarmIcon {
            id: compactAlarm
            readonly property real implicitWidthShown: visible ? Layout.preferredWidth + compactRow.spacing : 0
        }

        Label {
            id: compactTime
            objectName: "dailyEventCardCompactTime"
            readonly property real implicitWidthShown: visible ? implicitWidth + compactRow.spacing : 0
            visible: card.showsCompactTime
            text: root.compactStartText
            textFormat: Text.PlainText
            font.pointSize: root.caption2Size
            color: card.textColor
            opacity: 0.75
            maximumLineCount: 1
        }
    }

    // Two lines: title and alarm, then the time range.
    ColumnLayout {
        objectName: "dailyEventCardFull"
        visible: !card.isCompact
        x: 3 + 6
        y: 4
        width: root.width - x - 6
        spacing: 1

        RowLayout {
            id: titleRow
            Layout.fillWidth: true
            spacing: 4

            Title {
                Layout.maximumWidth: Math.max(0, titleRow.width - (fullAlarm.visible ? fullAlarm.Layout.preferredWidth + titleRow.spacing : 0))
            }

            AlarmIcon { id: fullAlarm }

            Item { Layout.fillWidth: true }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2

            SymbolIcon {
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 1
                Layout.preferredWidth: root.caption2Size * 1.2
                Layout.preferredHeight: root.caption2Size * 1.2
                symbol: "clock"
                color: card.textColor
                opacity: 0.75
            }

            Label {
                objectName: "dailyEventCardTimeRange"
                Layout.fillWidth: true
                text: root.timeRangeText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: root.caption2Size
                color: card.textColor
                opacity: 0.75
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.showDetail()
    }

    Rectangle {
        anchors.fill: parent
        visible: root.activeFocus
        color: "transparent"
        radius: 2
        border.width: 2
        border.color: root.palette.highlight
    }

    Loader {
        objectName: "dailyEventCardPopoverLoader"
        active: card.isShowingDetail
        sourceComponent: MeetDetailPopover {
            controller: card
            anchorItem: root
        }
    }
}
