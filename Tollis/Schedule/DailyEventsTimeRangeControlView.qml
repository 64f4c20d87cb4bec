import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The hours the schedule shows: the first hour beside a sunrise and the
// end hour beside a sunset, each with arrows that move it by one hour and
// store it at once. The start stays before the end. The schedule follows
// every change while it is on screen. State and rules:
// DailyEventsTimeRangeControl.
RowLayout {
    id: root
    objectName: "dailyEventsTimeRangeControl"

    readonly property DailyEventsTimeRangeControl control: range
    readonly property real captionSize: Math.max(7, Qt.application.font.pointSize * 0.85)
    readonly property color secondaryColor: palette.placeholderText

    spacing: 16

    DailyEventsTimeRangeControl { id: range }

    // One hour with its up and down arrows, named for a screen reader.
    component HourStepper: RowLayout {
        id: stepper
        property string symbol
        property string text
        property string nameKey
        property bool canRaise
        property bool canLower
        signal raise()
        signal lower()
        spacing: 16

        SymbolIcon {
            // The sun's rays need some room to be read as a sunrise.
            Layout.preferredWidth: Math.max(16, Math.round(root.captionSize * 1.8))
            Layout.preferredHeight: Layout.preferredWidth
            symbol: stepper.symbol
            color: root.secondaryColor
        }

        Label {
            objectName: stepper.objectName + "Text"
            text: stepper.text
            textFormat: Text.PlainText
            font.pointSize: root.captionSize
            color: root.secondaryColor
            // The widest hour text keeps the row from moving as it changes.
            Layout.minimumWidth: widest.implicitWidth
            Text {
                id: widest
                visible: false
                text: "00:00 AM"
                font: parent.font
            }
        }

        Column {
            spacing: 0

            ToolButton {
                objectName: stepper.objectName + "Later"
                implicitWidth: 22
                implicitHeight: 14
                padding: 0
                enabled: stepper.canRaise
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("chevron.up")
                icon.color: root.secondaryColor
                icon.width: 10
                icon.height: 10
                Accessible.name: qsTrId(stepper.nameKey + "-later").arg(stepper.text)
                onClicked: stepper.raise()
            }

            ToolButton {
                objectName: stepper.objectName + "Earlier"
                implicitWidth: 22
                implicitHeight: 14
                padding: 0
                enabled: stepper.canLower
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("chevron.down")
                icon.color: root.secondaryColor
                icon.width: 10
                icon.height: 10
                Accessible.name: qsTrId(stepper.nameKey + "-earlier").arg(stepper.text)
                onClicked: stepper.lower()
            }
        }
    }

    HourStepper {
        objectName: "visibleHoursStart"
        Layout.leftMargin: 16
        symbol: "sunrise"
        text: range.startText
        nameKey: "daily-events-visible-hours-start"
        canRaise: range.canRaiseStart
        canLower: range.canLowerStart
        onRaise: range.raiseStart()
        onLower: range.lowerStart()
    }

    Rectangle {
        Layout.preferredWidth: 1
        Layout.preferredHeight: 14
        color: palette.mid
    }

    HourStepper {
        objectName: "visibleHoursEnd"
        symbol: "sunset"
        text: range.endText
        nameKey: "daily-events-visible-hours-end"
        canRaise: range.canRaiseEnd
        canLower: range.canLowerEnd
        onRaise: range.raiseEnd()
        onLower: range.lowerEnd()
    }

    Item {
        Layout.fillWidth: true
        Layout.rightMargin: 16
    }
}
