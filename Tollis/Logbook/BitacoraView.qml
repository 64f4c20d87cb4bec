import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The logbook: the day shown with its navigator, and one note per project
// for that day. State and rules live in BitacoraViewModel and each note's
// BitacoraProjectRowState.
Item {
    id: root
    objectName: "bitacoraView"

    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("bitacora-screen-title")

    readonly property BitacoraViewModel viewModel: BitacoraViewModel {}
    // The editor of the note whose trash button was pressed last.
    property Item noteAskedToDelete: null

    Component.onCompleted: viewModel.start()

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: root.width * 0.05
        anchors.rightMargin: root.width * 0.05
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.bottomMargin: 10

            ColumnLayout {
                spacing: 6

                Label {
                    objectName: "bitacoraMonthTitle"
                    text: root.viewModel.monthTitle
                    font.pixelSize: 42
                    font.bold: true
                }

                RowLayout {
                    spacing: 8

                    Label {
                        objectName: "bitacoraWeekdayTitle"
                        text: root.viewModel.weekdayTitle
                        font.pixelSize: 20
                        color: palette.placeholderText
                    }

                    RowLayout {
                        spacing: 10

                        Item {
                            objectName: "bitacoraDayBadge"
                            implicitWidth: 30
                            implicitHeight: 30

                            Rectangle {
                                anchors.fill: parent
                                radius: width / 2
                                color: AppColor.accentFill
                                visible: root.viewModel.isToday
                            }

                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                x: root.viewModel.isToday ? (parent.width - width) / 2 : 0
                                text: root.viewModel.dayNumber
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                color: root.viewModel.isToday ? "white" : palette.text
                            }
                        }

                        BusyIndicator {
                            objectName: "bitacoraHeaderSpinner"
                            visible: root.viewModel.isLoading
                            running: visible
                            implicitWidth: 20
                            implicitHeight: 20
                        }
                    }
                }
            }

            Item { Layout.fillWidth: true }

            RowLayout {
                objectName: "bitacoraNavigator"
                Layout.alignment: Qt.AlignTop
                spacing: 6

                RoundButton {
                    objectName: "bitacoraPreviousDay"
                    implicitWidth: 28
                    implicitHeight: 28
                    flat: true
                    icon.source: SystemSymbol.source("chevron.left")
                    icon.color: palette.buttonText
                    icon.width: 14
                    icon.height: 14
                    Accessible.name: qsTrId("bitacora-previous-day")
                    background: Rectangle { radius: 14; color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.08) }
                    onClicked: root.viewModel.goToDay(-1)
                }

                Button {
                    objectName: "bitacoraTodayButton"
                    implicitHeight: 28
                    leftPadding: 14
                    rightPadding: 14
                    flat: true
                    text: qsTrId("daily-events-today-button")
                    enabled: !root.viewModel.isToday
                    AccessibleEnabledState.reported: true
                    background: Rectangle {
                        radius: 14
                        color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.08)
                        opacity: parent.enabled ? 1 : 0.5
                    }
                    onClicked: root.viewModel.goToToday()
                }

                RoundButton {
                    objectName: "bitacoraNextDay"
                    implicitWidth: 28
                    implicitHeight: 28
                    flat: true
                    icon.source: SystemSymbol.source("chevron.right")
                    icon.color: palette.buttonText
                    icon.width: 14
                    icon.height: 14
                    Accessible.name: qsTrId("bitacora-next-day")
                    background: Rectangle { radius: 14; color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.08) }
                    onClicked: root.viewModel.goToDay(1)
                }
            }
        }

        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }

        Item {
            Layout.preferredWidth: root.width * 0.7
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: root.viewModel.isLoading
                running: visible
            }

            ListView {
                id: list
                objectName: "bitacoraList"
                anchors.fill: parent
                visible: !root.viewModel.isLoading
                clip: true
                spacing: 20
                topMargin: 10
                bottomMargin: 10
                leftMargin: 10
                rightMargin: 10
                model: root.viewModel.rows
                ScrollBar.vertical: ScrollBar {}
                // Rows hold editors: keep the keyboard in them, not the list.
                keyNavigationEnabled: false
                // A row that Tab reaches below the fold comes into view.
                FocusScroller.enabled: true

                delegate: BitacoraProjectRowView {
                    id: row
                    required property string projectId
                    required property var rowState
                    width: ListView.view.width - 20
                    objectName: "bitacoraRow-" + projectId
                    noteState: rowState
                    onTrashPressed: root.noteAskedToDelete = row.noteEditor
                }
            }
        }
    }

    DeleteConfirmationOverlayView {
        objectName: "bitacoraDeleteConfirmation"
        visible: root.viewModel.hasPendingDeletion
        iconSystemName: "trash"
        title: "bitacora-delete-confirmation-title"
        confirmTitleKey: "bitacora-delete-confirm-button"
        cancelTitleKey: "bitacora-delete-cancel-button"
        tint: AppColor.accent
        // Back to the note it asked about, kept or deleted: its trash
        // button shows only while the note has the keyboard.
        focusAfterClose: root.noteAskedToDelete
        onConfirm: root.viewModel.confirmDeletion()
        onCancel: root.viewModel.cancelDeletion()
    }

    Dialog {
        objectName: "bitacoraErrorAlert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        visible: root.viewModel.hasError
        title: qsTrId("bitacora-delete-error-title")
        standardButtons: Dialog.Ok
        // A fixed width for the wrapped message: its height follows it.
        width: Math.min(360, parent.width - 40)
        onClosed: root.viewModel.dismissError()

        Label {
            width: parent.width
            text: root.viewModel.errorMessage
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
    }
}
