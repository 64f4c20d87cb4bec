import QtQuick
import QtQuick.Controls
import Tollis

// The day's timed meetings on an hour grid: hour labels beside a lane with
// a line per hour, the meetings as cards side by side where they overlap,
// and, on today, a red line at the current time. A click on an empty place
// of the lane asks to create an event there (snapped to a quarter hour);
// from the keyboard, Up and Down choose the quarter hour in the lane and
// Enter asks. The view owns no data: the screen gives the meetings, the
// visible hours and the day, and handles the three requests.
// State and rules: DailyScheduleTimelineModel.
Item {
    id: root
    objectName: "dailyScheduleTimeline"

    // A QList<MeetEntity> from the screen, or a list of MeetEntity values.
    property var meets: []
    property int startHour: 5
    property int endHour: 21
    // Any moment of the day shown.
    property date selectedDate: new Date()

    readonly property DailyScheduleTimelineModel model: timeline

    signal createRequested(date start)
    signal editRequested(var meet)
    signal deleteRequested(var meet)

    // The card of the meeting `metId` (its id without braces), or null.
    function cardOf(metId) {
        const row = timeline.rowOf(metId)
        return row >= 0 ? cards.itemAt(row) : null
    }

    // What takes the keyboard once that card is gone: the card after it,
    // else the one before; null when there is none.
    function focusAfterRemoving(metId) {
        const row = timeline.neighbourOf(metId)
        return row >= 0 ? cards.itemAt(row) : null
    }

    // The lane, as the day's own stop for the keyboard.
    readonly property Item laneItem: lane

    readonly property real caption2Size: Math.max(7, Qt.application.font.pointSize * 0.78)

    implicitWidth: 400
    implicitHeight: timeline.gridHeight

    DailyScheduleTimelineModel {
        id: timeline
        meets: root.meets
        startHour: root.startHour
        endHour: root.endHour
        selectedDate: root.selectedDate
        laneWidth: lane.width
        hourLabelHeight: hourLabelMetrics.height
        currentTimeCapsuleHeight: timeLabel.height
        onCreateRequested: (start) => root.createRequested(start)
    }

    // Each label hangs below its hour's line; one the current-time capsule
    // would cover steps down below the capsule.
    Item {
        objectName: "dailyScheduleHourLabels"
        width: timeline.hourLabelWidth
        height: timeline.gridHeight

        Repeater {
            model: timeline.hourLabels

            Label {
                required property string modelData
                required property int index
                objectName: "dailyScheduleHourLabel" + index
                y: timeline.hourLabelTops[index] ?? index * timeline.hourHeight
                width: timeline.hourLabelWidth
                text: modelData
                horizontalAlignment: Text.AlignHCenter
                font.pointSize: root.caption2Size
                color: palette.placeholderText
                Accessible.ignored: true
            }
        }
    }

    FontMetrics {
        id: hourLabelMetrics
        font.pointSize: root.caption2Size
    }

    Item {
        id: lane
        objectName: "dailyScheduleLane"
        x: timeline.hourLabelWidth + timeline.labelSpacing
        width: Math.max(0, root.width - x)
        height: timeline.gridHeight

        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTrId("daily-events-timeline-create-button").arg(timeline.keyboardSlotText)
        Accessible.description: qsTrId("daily-events-timeline-create-hint")
        Accessible.onPressAction: timeline.requestCreateAtKeyboardSlot()
        Keys.onUpPressed: timeline.moveKeyboardSlot(-1)
        Keys.onDownPressed: timeline.moveKeyboardSlot(1)
        Keys.onReturnPressed: timeline.requestCreateAtKeyboardSlot()
        Keys.onEnterPressed: timeline.requestCreateAtKeyboardSlot()
        Keys.onSpacePressed: timeline.requestCreateAtKeyboardSlot()

        // Empty places of the lane: create there.
        MouseArea {
            objectName: "dailyScheduleTapLayer"
            anchors.fill: parent
            onClicked: (mouse) => timeline.requestCreate(mouse.y)
        }

        Repeater {
            model: timeline.hourLabels

            Rectangle {
                required property int index
                y: index * timeline.hourHeight
                width: lane.width
                height: 1
                color: palette.mid
                opacity: 0.6
            }
        }

        // The quarter hour the keyboard would create at.
        Rectangle {
            objectName: "dailyScheduleKeyboardSlot"
            visible: lane.activeFocus
            y: timeline.keyboardSlotY
            width: lane.width
            height: timeline.hourHeight / 4
            radius: 2
            color: Qt.rgba(palette.highlight.r, palette.highlight.g, palette.highlight.b, 0.15)
            border.color: palette.highlight
        }

        Repeater {
            id: cards
            objectName: "dailyScheduleCards"
            model: timeline

            DailyEventCardView {
                required property int index
                required property string metId
                required property real cardX
                required property real cardY
                required property real cardWidth
                required property real cardHeight

                objectName: "dailyEventCard-" + metId + "-" + index
                x: cardX
                y: cardY
                width: cardWidth
                height: cardHeight
                // Later cards lie on top where they overlap.
                z: index
                onEditRequested: (meet) => root.editRequested(meet)
                onDeleteRequested: (meet) => root.deleteRequested(meet)
            }
        }
    }

    // The current time: a red capsule over the labels and a red line
    // across the lane, above the cards, in the red its white time reads on.
    Item {
        objectName: "dailyScheduleCurrentTime"
        visible: timeline.showsCurrentTime
        y: timeline.currentTimeY - height / 2
        width: root.width
        height: timeLabel.height
        z: 1

        Rectangle {
            id: timeLabel
            objectName: "dailyScheduleCurrentTimeCapsule"
            x: 10
            width: timeText.implicitWidth + 10
            height: timeText.implicitHeight + 3
            radius: height / 2
            color: AppColor.redFill

            Label {
                id: timeText
                objectName: "dailyScheduleCurrentTimeText"
                anchors.centerIn: parent
                text: timeline.currentTimeText
                font.pixelSize: 9
                font.weight: Font.DemiBold
                color: "white"
            }
        }

        Rectangle {
            x: timeLabel.x + timeLabel.width
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x
            height: 1
            color: AppColor.redFill
        }
    }
}
