import QtQuick
import QtQuick.Controls
import Tollis

// The sidebar's month grid. It reports a picked day (its start) through
// selectDate.
Frame {
    id: root
    objectName: "miniCalendarView"

    signal selectDate(date day)

    implicitHeight: 180

    Label {
        anchors.centerIn: parent
        text: qsTrId("mini-calendar-placeholder-text")
        color: palette.placeholderText
    }
}
