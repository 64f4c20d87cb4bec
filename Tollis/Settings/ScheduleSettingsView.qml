import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The "schedule" pane: the visible hours of the day timeline. Each step of
// the control is stored at once and the schedule follows it; there is no
// save button.
SettingsForm {
    id: root
    objectName: "scheduleSettings"
    // The tab's page, named as its tab.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("user-settings-schedule-section-title")

    spacing: 8

    SettingsText {
        text: qsTrId("user-settings-hours-section-title")
        textStyle: "subheadline"
        secondary: true
        Layout.fillWidth: true
        wrapMode: Text.Wrap
    }

    SettingsFieldBox {
        Layout.fillWidth: true
        radius: 8
        implicitHeight: hoursControl.implicitHeight + 24

        DailyEventsTimeRangeControlView {
            id: hoursControl
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
