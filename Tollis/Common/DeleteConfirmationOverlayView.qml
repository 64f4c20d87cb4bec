import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tollis

// The modal confirmation before a destructive action: a dimmed backdrop
// over the host and a card with an icon, the question and two buttons. It
// keeps no state and never hides itself; the host shows it while its own
// confirmation is pending and passes isLoading while the action runs.
Item {
    id: root

    // A symbol name ("trash", ...).
    required property string iconSystemName
    // The question, looked up in the localisation tables; a text that is no
    // key there is shown as it is.
    required property string title
    required property string confirmTitleKey
    required property string cancelTitleKey
    required property color tint
    property bool isLoading: false

    signal confirm()
    // The cancel button or a tap on the backdrop, also while loading.
    signal cancel()

    anchors.fill: parent
    z: 1000

    Rectangle {
        objectName: "deleteConfirmationBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)

        MouseArea {
            anchors.fill: parent
            onClicked: root.cancel()
        }
    }

    Rectangle {
        id: card
        objectName: "deleteConfirmationCard"
        anchors.centerIn: parent
        width: 260
        height: content.implicitHeight + 2 * 24
        radius: 16
        color: AppColor.modalBackground

        // Taps on the card are not taps on the backdrop.
        MouseArea {
            anchors.fill: parent
        }

        ColumnLayout {
            id: content
            x: 24
            y: 24
            width: parent.width - 2 * 24
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 64
                Layout.preferredHeight: 64
                radius: 14
                color: root.tint

                IconImage {
                    anchors.centerIn: parent
                    source: SystemSymbol.source(root.iconSystemName)
                    sourceSize.width: 28
                    sourceSize.height: 28
                    color: "white"
                }
            }

            Label {
                objectName: "deleteConfirmationTitle"
                Layout.fillWidth: true
                text: qsTrId(root.title)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                Button {
                    id: confirmButton
                    objectName: "deleteConfirmationConfirm"
                    Layout.fillWidth: true
                    enabled: !root.isLoading
                    text: root.isLoading ? "" : qsTrId(root.confirmTitleKey)
                    onClicked: root.confirm()

                    contentItem: Label {
                        text: confirmButton.text
                        color: "white"
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }

                    background: Rectangle {
                        implicitHeight: 32
                        radius: 7
                        color: confirmButton.down ? Qt.darker("#FF3B30", 1.15) : "#FF3B30"
                        opacity: confirmButton.enabled || root.isLoading ? 1 : 0.5
                    }

                    BusyIndicator {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        running: root.isLoading
                        visible: root.isLoading
                        palette.dark: "white"
                    }
                }

                Button {
                    id: cancelButton
                    objectName: "deleteConfirmationCancel"
                    Layout.fillWidth: true
                    enabled: !root.isLoading
                    text: qsTrId(root.cancelTitleKey)
                    onClicked: root.cancel()

                    contentItem: Label {
                        text: cancelButton.text
                        color: "black"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }

                    background: Rectangle {
                        implicitHeight: 32
                        radius: 7
                        color: cancelButton.down ? "#E6E6E6" : "white"
                        border.color: "#D0D0D0"
                        opacity: cancelButton.enabled ? 1 : 0.6
                    }
                }
            }
        }
    }
}
