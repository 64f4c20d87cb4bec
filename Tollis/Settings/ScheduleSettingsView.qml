import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The "schedule" pane: the visible hours of the day timeline. Each step of
// the control is stored at once; there is no save button.
SettingsForm {
    id: root
    objectName: "scheduleSettings"

    required property UserSettingsViewModel viewModel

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

        Loader {
            id: hoursControl
            objectName: "hoursControlLoader"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            // The day timeline's visible-hours control (DailyEventsTimeRangeControlView)
            // replaces the placeholder on the next line, bound both ways to
            // root.viewModel.startHour and root.viewModel.endHour; setting them
            // stores "dailyEventsStartHour" and "dailyEventsEndHour".
            sourceComponent: Component { ScreenPlaceholder { implicitHeight: 150; titleKey: "user-settings-hours-section-title"; iconName: "clock" } }
        }
    }
}
