import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The calendars tab of the settings sheet: the calendars grouped by
// account, each with its colour, a switch that shows or hides it and a
// switch that allows its meetings alarms, and the menu of the calendar that
// receives new events. It fills the area it is given and loads anew each
// time it is made; all its state lives in `viewModel`.
FocusScope {
    id: root
    objectName: "calendarVisibilitySettingsView"
    // The tab's page, named as its tab.
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("user-settings-calendars-section-title")

    readonly property CalendarVisibilitySettingsViewModel viewModel: CalendarVisibilitySettingsViewModel {}

    readonly property color secondaryColor: palette.placeholderText
    readonly property real captionSize: Math.max(7, Qt.application.font.pointSize * 0.85)
    readonly property real caption2Size: Math.max(7, Qt.application.font.pointSize * 0.8)
    readonly property int columnWidth: viewModel.toggleColumnWidth

    implicitWidth: 520
    implicitHeight: 420

    Component.onCompleted: viewModel.start()

    // A switch drawn at three quarters of its size in a column of the
    // column header's width; it keeps its layout size. Its own track, so
    // that at that size on and off still differ at a glance: on is filled
    // with the accent and has the knob at the trailing end, off is a pale
    // outlined track with the knob at the leading end.
    component ColumnSwitch: Item {
        id: cell
        property alias checked: toggle.checked
        property string accessibleName
        property alias switchObjectName: toggle.objectName
        signal toggled(bool checked)

        Layout.preferredWidth: root.columnWidth
        implicitHeight: toggle.implicitHeight * 0.75

        Switch {
            id: toggle
            anchors.centerIn: parent
            scale: 0.75
            padding: 3
            spacing: 0
            implicitWidth: implicitIndicatorWidth + leftPadding + rightPadding
            implicitHeight: implicitIndicatorHeight + topPadding + bottomPadding
            Accessible.name: cell.accessibleName
            onToggled: cell.toggled(checked)

            contentItem: Item {}
            indicator: Rectangle {
                objectName: toggle.objectName + "Track"
                x: toggle.leftPadding
                y: toggle.topPadding + (toggle.availableHeight - height) / 2
                implicitWidth: 40
                implicitHeight: 24
                radius: height / 2
                color: toggle.checked ? AppColor.accent
                                      : Qt.rgba(root.palette.text.r, root.palette.text.g, root.palette.text.b, 0.12)
                border.width: toggle.checked ? 0 : 1
                border.color: Qt.rgba(root.palette.text.r, root.palette.text.g, root.palette.text.b, 0.35)
                opacity: toggle.enabled ? 1 : 0.5

                Rectangle {
                    objectName: toggle.objectName + "Knob"
                    width: 20
                    height: 20
                    radius: 10
                    y: 2
                    x: toggle.checked ? parent.width - width - 2 : 2
                    color: "white"
                    border.width: 1
                    border.color: Qt.rgba(0, 0, 0, toggle.checked ? 0.1 : 0.3)
                }

                // The keyboard focus, around the track.
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: height / 2
                    color: "transparent"
                    border.width: 2
                    border.color: root.palette.highlight
                    visible: toggle.visualFocus
                }
            }
        }
    }

    PreferencePaneFrame {
        anchors.fill: parent
        titleKey: "user-settings-calendars-section-title"

        BusyIndicator {
            id: loadingIndicator
            objectName: "calendarsLoadingIndicator"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            visible: root.viewModel.isLoading
            // Shown only when the load takes a moment.
            opacity: showTimer.elapsed ? 1 : 0
            running: visible
            Accessible.name: qsTrId("user-settings-calendars-loading")

            Timer {
                id: showTimer
                property bool elapsed: false
                interval: 150
                running: root.viewModel.isLoading
                onTriggered: elapsed = true
            }
        }

        Label {
            objectName: "calendarsEmptyState"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            visible: !root.viewModel.isLoading && root.viewModel.isEmpty
            text: qsTrId("user-settings-calendars-empty-state")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: root.secondaryColor
        }

        ColumnLayout {
            objectName: "calendarsList"
            Layout.fillWidth: true
            visible: !root.viewModel.isLoading && !root.viewModel.isEmpty
            spacing: 6

            RowLayout {
                objectName: "calendarsColumnHeader"
                Layout.fillWidth: true
                spacing: 8

                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 8
                }

                Repeater {
                    model: ["user-settings-calendars-activate-column", "user-settings-calendars-alarm-column"]

                    Label {
                        required property string modelData
                        Layout.preferredWidth: root.columnWidth
                        text: qsTrId(modelData)
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font.pointSize: root.caption2Size
                        color: root.secondaryColor
                    }
                }
            }

            Repeater {
                model: root.viewModel.rows

                // An account's title line, or one of its calendars.
                Item {
                    id: row

                    required property int index
                    required property int kind
                    required property string rowId
                    required property string title
                    required property string colorHex
                    required property bool isShown
                    required property bool isAlarmEnabled

                    readonly property bool isAccount: kind === CalendarVisibilityRowsModel.Account

                    objectName: (isAccount ? "calendarAccount-" : "calendarRow-") + rowId
                    Layout.fillWidth: true
                    // Sections stand 16 apart (from the header too); rows
                    // within one, 6.
                    Layout.topMargin: isAccount ? 10 : 0
                    implicitHeight: isAccount ? accountTitle.implicitHeight : calendarLine.implicitHeight

                    Label {
                        id: accountTitle
                        width: parent.width
                        visible: row.isAccount
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pointSize: root.captionSize
                        color: root.secondaryColor
                    }

                    RowLayout {
                        id: calendarLine
                        width: parent.width
                        visible: !row.isAccount
                        spacing: 8

                        Rectangle {
                            objectName: "calendarDot"
                            Layout.preferredWidth: 10
                            Layout.preferredHeight: 10
                            radius: 5
                            color: AppColor.hex(row.colorHex)
                        }

                        Label {
                            Layout.fillWidth: true
                            Layout.minimumWidth: 8
                            text: row.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }

                        ColumnSwitch {
                            switchObjectName: "activateSwitch-" + row.rowId
                            checked: row.isShown
                            accessibleName: qsTrId("user-settings-calendars-activate-switch").arg(row.title)
                            onToggled: shown => root.viewModel.setCalendarShown(row.rowId, shown)
                        }

                        ColumnSwitch {
                            switchObjectName: "alarmSwitch-" + row.rowId
                            checked: row.isAlarmEnabled
                            accessibleName: qsTrId("user-settings-calendars-alarm-switch").arg(row.title)
                            onToggled: enabled => root.viewModel.setAlarmEnabled(row.rowId, enabled)
                        }
                    }
                }
            }

            // 16 from the last section, and 8 more.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 18
                spacing: 12

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Qt.rgba(root.palette.text.r, root.palette.text.g, root.palette.text.b, 0.15)
                }

                RowLayout {
                    Layout.fillWidth: true

                    // One line: a wrapped title leaves the row a stale height.
                    Label {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        verticalAlignment: Text.AlignVCenter
                        text: qsTrId("user-settings-calendars-default-calendar-title")
                        elide: Text.ElideRight
                    }

                    ComboBox {
                        id: defaultPicker
                        objectName: "defaultCalendarPicker"
                        model: root.viewModel.defaultCalendars
                        textRole: "title"
                        valueRole: "calendarId"
                        currentIndex: root.viewModel.defaultCalendarIndex
                        displayText: currentIndex < 0 ? qsTrId("user-settings-calendars-default-calendar-none")
                                                      : currentText
                        implicitContentWidthPolicy: ComboBox.WidestText
                        // Room for the entries' own padding in the open menu.
                        Layout.preferredWidth: Math.max(implicitWidth + 24, 220)
                        Layout.maximumWidth: 320
                        Accessible.name: qsTrId("user-settings-calendars-default-calendar-title")
                        onActivated: index => root.viewModel.chooseDefaultCalendar(index)

                        // The choice as plain text; the control itself carries the name.
                        contentItem: Label {
                            leftPadding: 4
                            rightPadding: 4
                            text: defaultPicker.displayText
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                        }

                        // Titles come from the calendars: shown as plain text.
                        delegate: ItemDelegate {
                            id: entry
                            required property int index
                            required property string title

                            width: ListView.view ? ListView.view.width : implicitWidth
                            text: title
                            highlighted: defaultPicker.highlightedIndex === index
                            contentItem: Label {
                                text: entry.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
            }
        }
    }
}
