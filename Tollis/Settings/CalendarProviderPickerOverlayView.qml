import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis
import TollisStyle

// The modal chooser of the kind of account to add: a dimmed backdrop and a
// card with one radio row per kind offered, Continue and Cancel. It owns
// only the choice (CalendarProviderPickerModel), made afresh each time it
// shows, and never hides itself: the host hides it in its handlers. The
// backdrop cancels; clicks on the card outside its controls do nothing.
FocusScope {
    id: root

    // Raw values of the kinds offered, in order.
    required property var providers
    required property color tint

    // Every click on an enabled Continue, with the chosen kind's raw value.
    signal continueRequested(string kind)
    signal cancel()

    anchors.fill: parent
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTrId("accounts-provider-picker-title")

    CalendarProviderPickerModel {
        id: picker
        providers: root.providers
    }

    // While shown it has the keyboard: the focus starts on Continue, Tab and
    // Shift+Tab go round the card, nothing behind is reachable and Escape
    // cancels wherever the focus is.
    Keys.onEscapePressed: root.cancel()

    FocusTrap {
        active: root.visible
        scope: root
        keepsFocus: true
        initialFocus: continueButton
        fallbackFocus: root.parent
    }

    // The first kind is chosen each time the overlay comes on screen.
    Component.onCompleted: if (visible) picker.appear()
    onVisibleChanged: if (visible) picker.appear()

    Rectangle {
        objectName: "providerPickerBackdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.4)

        MouseArea {
            anchors.fill: parent
            onClicked: root.cancel()
        }
    }

    Rectangle {
        id: card
        objectName: "providerPickerCard"
        anchors.centerIn: parent
        width: 320
        height: content.implicitHeight + 2 * 24
        radius: 16
        color: AppColor.modalBackground

        // Clicks on the card are not clicks on the backdrop.
        MouseArea {
            anchors.fill: parent
        }

        ColumnLayout {
            id: content
            x: 24
            y: 24
            width: parent.width - 2 * 24
            spacing: 16

            Label {
                objectName: "providerPickerTitle"
                Layout.fillWidth: true
                text: qsTrId("accounts-provider-picker-title")
                wrapMode: Text.Wrap
                font.bold: true
                font.pointSize: Qt.application.font.pointSize * 1.1
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Repeater {
                    model: picker

                    delegate: RadioDelegate {
                        id: row

                        required property int index
                        required property string rawValue
                        required property string displayName
                        required property bool isSelected

                        objectName: "providerRow-" + rawValue
                        Layout.fillWidth: true
                        topPadding: 6
                        bottomPadding: 6
                        leftPadding: 32
                        rightPadding: 0
                        text: displayName
                        checked: isSelected
                        focusPolicy: Qt.StrongFocus
                        onClicked: picker.select(index)

                        indicator: Item {}
                        background: Rectangle {
                            radius: 6
                            color: row.hovered ? Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.05) : "transparent"
                            border.width: row.visualFocus ? 2 : 0
                            border.color: root.tint
                        }
                        contentItem: RowLayout {
                            spacing: 10

                            SymbolIcon {
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                                symbol: row.isSelected ? "largecircle.fill.circle" : "circle"
                                color: row.isSelected ? root.tint : palette.placeholderText
                            }

                            Label {
                                Layout.fillWidth: true
                                // The kind's own name, in every language.
                                text: row.displayName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: palette.text
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                Button {
                    id: continueButton
                    objectName: "providerPickerContinue"
                    Layout.fillWidth: true
                    enabled: picker.canContinue
                    AccessibleEnabledState.reported: true
                    text: qsTrId("accounts-provider-picker-continue-button")
                    onClicked: {
                        if (picker.canContinue)
                            root.continueRequested(picker.selectedProvider)
                    }

                    contentItem: Label {
                        text: continueButton.text
                        color: "white"
                        font.bold: true
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }

                    background: Rectangle {
                        implicitHeight: 32
                        radius: 7
                        color: continueButton.down ? Qt.darker(AppColor.fillUnderWhiteOf(root.tint), 1.15)
                                                    : AppColor.fillUnderWhiteOf(root.tint)
                        opacity: continueButton.enabled ? 1 : 0.45
                        border.width: continueButton.visualFocus ? 2 : 0
                        border.color: Qt.darker(root.tint, 1.6)
                    }
                }

                Button {
                    id: cancelButton
                    objectName: "providerPickerCancel"
                    Layout.fillWidth: true
                    text: qsTrId("accounts-provider-picker-cancel-button")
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
                        border.width: cancelButton.visualFocus ? 2 : 1
                        border.color: cancelButton.visualFocus ? root.tint : "#D0D0D0"
                    }
                }
            }
        }
    }
}
