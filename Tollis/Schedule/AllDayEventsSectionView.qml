import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The day's all-day meetings above the timeline: a title, then one
// coloured row per meeting in the screen's order, or a line saying there
// are none. A row opens its meeting's detail; edit and delete there close
// it and report the row's meeting. The section filters and sorts nothing.
ColumnLayout {
    id: root
    objectName: "allDayEventsSection"

    // A QList<MeetEntity> from the screen, or a list of MeetEntity values.
    property var meets: []

    readonly property AllDayEventsModel model: rows

    signal editRequested(var meet)
    signal deleteRequested(var meet)

    // The row of the meeting `metId` (its id without braces), or null.
    function rowOf(metId) {
        const row = rows.rowOf(metId)
        return row >= 0 ? rowItems.itemAt(row) : null
    }

    // What takes the keyboard once that row is gone: the row after it,
    // else the one before; null when there is neither.
    function focusAfterRemoving(metId) {
        const row = rows.neighbourOf(metId)
        return row >= 0 ? rowItems.itemAt(row) : null
    }

    readonly property real captionSize: Math.max(7, Qt.application.font.pointSize * 0.85)

    spacing: 6

    AllDayEventsModel {
        id: rows
        meets: root.meets
    }

    Label {
        objectName: "allDayEventsTitle"
        text: qsTrId("daily-events-all-day-section-title")
        font.pointSize: root.captionSize
        color: palette.placeholderText
    }

    Label {
        objectName: "allDayEventsEmpty"
        visible: rows.isEmpty
        text: qsTrId("daily-events-all-day-empty-state-text")
        font.pointSize: root.captionSize
        color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.35)
    }

    Repeater {
        id: rowItems
        model: rows

        AllDayEventRowView {
            required property int index
            required property string metId
            objectName: "allDayEventRow-" + metId + "-" + index
            Layout.fillWidth: true
            onEditRequested: (meet) => root.editRequested(meet)
            onDeleteRequested: (meet) => root.deleteRequested(meet)
        }
    }
}
