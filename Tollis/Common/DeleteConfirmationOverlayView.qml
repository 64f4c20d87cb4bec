import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tollis
import TollisStyle

// The modal confirmation before a destructive action: a dimmed backdrop
// over the host and a card with an icon, the question and two buttons. It
// keeps no state and never hides itself; the host shows it while its own
// confirmation is pending and passes isLoading while the action runs.
//
// While shown it has the keyboard: the focus starts on the confirm button,
// Tab and Shift+Tab go round the card, nothing behind is reachable, Escape
// cancels wherever the focus is and Return activates the focused button.
// Hidden, it has no content at all, so nothing of it is in the focus chain
// or the accessibility tree.
FocusScope {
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
    // Where the focus goes when the confirmation closes. Without it (or when
    // it cannot be seen then) the focus returns to the control that had it
    // before, else to the host's first control.
    property Item focusAfterClose: null
    // Where the focus goes when it closes after Confirm (also when a tap on
    // the backdrop closes it while the action runs): the control the user
    // came from may be gone with what was deleted. Without it, as after a
    // cancel.
    property Item focusAfterConfirm: null

    signal confirm()
    // The cancel button, Escape or a tap on the backdrop, also while loading.
    signal cancel()

    anchors.fill: parent
    z: 1000
    onVisibleChanged: if (visible) internal.confirmed = false

    QtObject {
        id: internal
        // Set by Confirm and cleared only when shown again, so the close
        // that follows a confirm, however late, picks focusAfterConfirm.
        property bool confirmed: false
    }

    Keys.onEscapePressed: root.cancel()

    // Where the keyboard is, around a button drawn by hand.
    component FocusRing: Rectangle {
        required property bool shown
        anchors.fill: parent
        anchors.margins: -3
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: palette.highlight
        visible: shown
    }

    FocusTrap {
        active: root.visible
        scope: root
        keepsFocus: true
        initialFocus: content.item ? content.item.confirmButton : null
        focusAfterClose: internal.confirmed && root.focusAfterConfirm ? root.focusAfterConfirm : root.focusAfterClose
        fallbackFocus: root.parent
    }

    Loader {
        id: content
        anchors.fill: parent
        active: root.visible
        focus: true
        sourceComponent: Item {
            readonly property Item confirmButton: confirmButton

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
                height: cardContent.implicitHeight + 2 * 24
                radius: 16
                color: AppColor.modalBackground

                // Taps on the card are not taps on the backdrop.
                MouseArea {
                    anchors.fill: parent
                }

                ColumnLayout {
                    id: cardContent
                    x: 24
                    y: 24
                    width: parent.width - 2 * 24
                    spacing: 16

                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        radius: 14
                        // The shade white reads on, as under the confirm
                        // button's label: one red on the card, not two.
                        color: AppColor.fillUnderWhiteOf(root.tint)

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
                            // Named also while the spinner stands in for the label.
                            Accessible.name: qsTrId(root.confirmTitleKey)
                            onClicked: {
                                internal.confirmed = true
                                root.confirm()
                            }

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
                                color: confirmButton.down ? Qt.darker(AppColor.redFill, 1.15) : AppColor.redFill
                                opacity: confirmButton.enabled || root.isLoading ? 1 : 0.5

                                FocusRing {
                                    shown: confirmButton.visualFocus
                                }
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

                                FocusRing {
                                    shown: cancelButton.visualFocus
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
