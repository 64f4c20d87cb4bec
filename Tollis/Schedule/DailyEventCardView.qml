import QtQuick
import QtQuick.Controls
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

    readonly property real captionSize: Math.max(7, Qt.application.font.pointSize * 0.85)
    readonly property real caption2Size: Math.max(7, Qt.application.font.pointSize * 0.78)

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
        surfaceColor: root.palette.window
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

    // One column for both layouts: the title row (with the start time when
    // compact) centred in a compact card, the time range below it in a
    // full one. Positioners, not layouts: a layout kept a renamed title at
    // its old width and cut it short in a card that held it.
    Column {
        id: content
        objectName: card.isCompact ? "dailyEventCardCompact" : "dailyEventCardFull"
        x: 3 + 6
        y: card.isCompact ? (root.height - titleRow.height) / 2 : 4
        width: Math.max(0, root.width - x - 6)
        spacing: 1

        Row {
            id: titleRow
            spacing: 4
            // What stands beside the title; the title gives way to it.
            readonly property real besideTitle: (alarmIcon.visible ? alarmIcon.width + spacing : 0)
                                                + (compactTime.visible ? compactTime.implicitWidth + spacing : 0)

            Label {
                objectName: "dailyEventCardTitle"
                anchors.verticalCenter: parent.verticalCenter
                // As wide as its text, cut only where the card is narrower.
                width: Math.max(0, Math.min(Math.ceil(implicitWidth), content.width - titleRow.besideTitle))
                text: card.title
                textFormat: Text.PlainText
                font.pointSize: root.captionSize
                font.weight: Font.DemiBold
                color: card.textColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }

            SymbolIcon {
                id: alarmIcon
                objectName: "dailyEventCardAlarm"
                anchors.verticalCenter: parent.verticalCenter
                // Large enough to tell the armed (filled) symbol apart.
                width: Math.max(12, Math.round(root.caption2Size * 1.6))
                height: width
                visible: root.showsAlarmIcon
                symbol: card.alarmSymbol
                color: card.textColor
            }

            Label {
                id: compactTime
                objectName: "dailyEventCardCompactTime"
                anchors.verticalCenter: parent.verticalCenter
                visible: card.isCompact && card.showsCompactTime
                text: root.compactStartText
                textFormat: Text.PlainText
                font.pointSize: root.caption2Size
                color: card.textColor
                maximumLineCount: 1
            }
        }

        Row {
            visible: !card.isCompact
            spacing: 2

            SymbolIcon {
                id: clockIcon
                y: 1
                width: Math.round(root.caption2Size * 1.3)
                height: width
                symbol: "clock"
                color: card.textColor
            }

            Label {
                objectName: "dailyEventCardTimeRange"
                width: Math.max(0, content.width - clockIcon.width - parent.spacing)
                text: root.timeRangeText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: root.caption2Size
                color: card.textColor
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

    MeetDetailPopoverLoader {
        objectName: "meetDetailPopoverLoader"
        controller: card
        anchorItem: root
    }
}
