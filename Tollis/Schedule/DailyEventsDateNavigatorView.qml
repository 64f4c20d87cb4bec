import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The schedule's header: the selected day's month, weekday and day number
// (on an accent disc when it is today), the switch that arms or cancels the
// alarms of the day's meetings, and Back, Today and Next. The screen owns
// the date: it gives `selectedDate`, the reachable range and the day's
// timed meetings, and sets the date that `dateRequested` asks for.
// State and rules: DailyEventsDateNavigatorViewModel.
Item {
    id: root
    objectName: "dailyEventsDateNavigator"

    property date selectedDate: new Date()
    property date minDate
    property date maxDate
    // A QList<MeetEntity> from the screen, or a list of MeetEntity values.
    property var dayEvents: []

    readonly property DailyEventsDateNavigatorViewModel viewModel: navigator

    signal dateRequested(date date)

    implicitWidth: header.implicitWidth
    implicitHeight: header.implicitHeight + 20

    DailyEventsDateNavigatorViewModel {
        id: navigator
        selectedDate: root.selectedDate
        minDate: root.minDate
        maxDate: root.maxDate
        dayEvents: root.dayEvents
        onDateRequested: (date) => root.dateRequested(date)
    }

    readonly property color pillColor: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.08)

    RowLayout {
        id: header
        y: 10
        width: root.width

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 6

            Label {
                objectName: "dailyEventsMonthTitle"
                text: navigator.monthTitle
                textFormat: Text.PlainText
                font.pixelSize: 42
                font.bold: true
            }

            RowLayout {
                spacing: 8

                Label {
                    objectName: "dailyEventsWeekdayTitle"
                    text: navigator.weekdayTitle
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    color: palette.placeholderText
                }

                Item {
                    objectName: "dailyEventsDayBadge"
                    implicitWidth: 30
                    implicitHeight: 30

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: AppColor.accentFill
                        visible: navigator.isToday
                    }

                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        x: navigator.isToday ? (parent.width - width) / 2 : 0
                        text: navigator.dayNumber
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: navigator.isToday ? "white" : palette.text
                    }
                }

                ToolButton {
                    id: dayAlarmButton
                    objectName: "dailyEventsDayAlarmButton"
                    visible: navigator.showsDayAlarmButton
                    enabled: !navigator.isTogglingDayAlarms
                    flat: true
                    background: null
                    display: AbstractButton.IconOnly
                    icon.source: SystemSymbol.source(navigator.isDayAlarmSet ? "alarm.fill" : "alarm")
                    icon.color: busy.running ? "transparent"
                                             : navigator.isDayAlarmSet ? AppColor.accent : palette.placeholderText
                    Accessible.name: qsTrId("meet-alarm-day-button")
                    Accessible.role: Accessible.CheckBox
                    Accessible.checkable: true
                    Accessible.checked: navigator.isDayAlarmSet
                    ToolTip.text: Accessible.name
                    ToolTip.visible: hovered
                    ToolTip.delay: 600
                    onClicked: navigator.toggleDayAlarms()

                    BusyIndicator {
                        id: busy
                        objectName: "dailyEventsDayAlarmBusy"
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        running: navigator.isTogglingDayAlarms
                        visible: running
                    }

                    Rectangle {
                        anchors.fill: parent
                        visible: dayAlarmButton.visualFocus
                        color: "transparent"
                        radius: 4
                        border.color: palette.highlight
                    }
                }
            }
        }

        Item { Layout.fillWidth: true }

        RowLayout {
            objectName: "dailyEventsPill"
            Layout.alignment: Qt.AlignTop
            spacing: 6

            RoundButton {
                objectName: "dailyEventsPreviousDay"
                implicitWidth: 28
                implicitHeight: 28
                flat: true
                enabled: navigator.canGoBack
                icon.source: SystemSymbol.source("chevron.left")
                icon.color: palette.buttonText
                icon.width: 14
                icon.height: 14
                Accessible.name: qsTrId("daily-events-previous-day-button")
                background: Rectangle { radius: 14; color: root.pillColor }
                onClicked: navigator.goBack()
            }

            Button {
                objectName: "dailyEventsTodayButton"
                implicitHeight: 28
                leftPadding: 14
                rightPadding: 14
                flat: true
                text: qsTrId("daily-events-today-button")
                // Qt 6.4 gives a button whose text was set before the
                // accessibility bridge started no name of its own.
                Accessible.name: text
                enabled: !navigator.isToday
                background: Rectangle {
                    radius: 14
                    color: root.pillColor
                    border.width: parent.visualFocus ? 1 : 0
                    border.color: palette.highlight
                }
                onClicked: navigator.goToToday()
            }

            RoundButton {
                objectName: "dailyEventsNextDay"
                implicitWidth: 28
                implicitHeight: 28
                flat: true
                enabled: navigator.canGoForward
                icon.source: SystemSymbol.source("chevron.right")
                icon.color: palette.buttonText
                icon.width: 14
                icon.height: 14
                Accessible.name: qsTrId("daily-events-next-day-button")
                background: Rectangle { radius: 14; color: root.pillColor }
                onClicked: navigator.goForward()
            }
        }
    }
}
