import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The trailing part of the accounts tab: the selected account's enable
// check box, description and e-mail, or a hint when no account is selected.
// It keeps nothing of its own: the fields read the account the view model
// announces and report every typed change, untrimmed; Return and leaving a
// field send nothing. After each reload the account is announced again, and
// a field whose text differs from the stored one (an e-mail the registry
// refused) gets the stored text back; an accepted edit leaves it, cursor and all.
Item {
    id: root
    objectName: "calendarProviderDetailPane"

    required property CalendarProvidersViewModel viewModel

    readonly property int labelWidth: 110
    readonly property int fieldWidth: 231
    readonly property int rowWidth: labelWidth + 12 + fieldWidth
    readonly property color systemRed: "#FF3B30"

    function syncFields() {
        if (descriptionRow.field.text !== root.viewModel.selectedAccountDescription)
            descriptionRow.field.text = root.viewModel.selectedAccountDescription
        if (emailRow.field.text !== root.viewModel.selectedAccountEmail)
            emailRow.field.text = root.viewModel.selectedAccountEmail
    }

    Component.onCompleted: syncFields()

    Connections {
        target: root.viewModel
        function onSelectedAccountChanged() { root.syncFields() }
    }

    // The primary colour at 0.05, its trailing corners rounded.
    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            x: -radius
            width: parent.width + radius
            height: parent.height
            radius: 12
            color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.05)
        }
    }

    Label {
        objectName: "accountsPaneHint"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        visible: !root.viewModel.hasSelectedAccount
        text: root.viewModel.isAccountsEmpty ? qsTrId("accounts-empty-state-text") : qsTrId("accounts-select-account-text")
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: palette.placeholderText
    }

    component FieldRow: RowLayout {
        id: fieldRow

        required property string labelKey
        property alias field: field

        signal edited(string text)

        spacing: 12

        Label {
            Layout.preferredWidth: root.labelWidth
            text: qsTrId(fieldRow.labelKey)
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            color: palette.placeholderText
        }

        TextField {
            id: field
            Layout.preferredWidth: root.fieldWidth
            leftPadding: 12
            rightPadding: 12
            topPadding: 9
            bottomPadding: 9
            placeholderText: qsTrId(fieldRow.labelKey)
            Accessible.name: qsTrId(fieldRow.labelKey)
            onTextEdited: fieldRow.edited(text)

            background: Rectangle {
                radius: 6
                color: AppColor.adaptiveFieldBackground
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? AppColor.accent
                              : Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.15)
            }
        }
    }

    ColumnLayout {
        objectName: "accountSettingsColumn"
        x: Math.round((root.width - width) / 2)
        y: 32
        width: root.rowWidth
        visible: root.viewModel.hasSelectedAccount
        spacing: 20

        RowLayout {
            Layout.leftMargin: root.labelWidth + 12
            spacing: 8

            CheckBox {
                id: enableBox
                objectName: "accountEnableCheckBox"
                implicitWidth: 18
                implicitHeight: 18
                padding: 0
                leftPadding: 0
                rightPadding: 0
                spacing: 0
                checked: root.viewModel.selectedAccountIsEnabled
                // The box shows the stored state: a click only reports the
                // wish, and the box changes when the account is stored.
                nextCheckState: () => root.viewModel.selectedAccountIsEnabled ? Qt.Checked : Qt.Unchecked
                onClicked: root.viewModel.setSelectedAccountEnabled(!root.viewModel.selectedAccountIsEnabled)
                Accessible.name: qsTrId("accounts-enable-toggle")

                indicator: Rectangle {
                    x: 0
                    y: 0
                    width: 18
                    height: 18
                    radius: 4
                    color: enableBox.checked ? root.systemRed : AppColor.adaptiveFieldBackground
                    border.width: 1
                    border.color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.2)

                    SymbolIcon {
                        anchors.centerIn: parent
                        width: 11
                        height: 11
                        visible: enableBox.checked
                        symbol: "checkmark"
                        color: "white"
                    }

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -3
                        radius: 6
                        color: "transparent"
                        border.width: 2
                        border.color: AppColor.accent
                        visible: enableBox.visualFocus
                    }
                }
                contentItem: Item {}
            }

            // Outside the box: a click on the text does nothing.
            Label {
                text: qsTrId("accounts-enable-toggle")
                color: root.systemRed
            }
        }

        ColumnLayout {
            spacing: 14

            FieldRow {
                id: descriptionRow
                objectName: "accountDescriptionRow"
                field.objectName: "accountDescriptionField"
                labelKey: "accounts-description-field"
                onEdited: text => root.viewModel.setSelectedAccountDescription(text)
            }

            FieldRow {
                id: emailRow
                objectName: "accountEmailRow"
                field.objectName: "accountEmailField"
                labelKey: "accounts-email-field"
                onEdited: text => root.viewModel.setSelectedAccountEmail(text)
            }
        }
    }
}
