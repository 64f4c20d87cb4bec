import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tollis

// The sheet in which a new event is entered or an existing one changed: a
// modal card centred over the window. Its state and rules live in
// `viewModel`, which the opener prepares (for a new event or a meeting,
// with its save action) before it opens the sheet. The sheet closes on its
// close button, on Escape, and when a save succeeds; nothing is saved
// without Save. A dialog, so that its title names it to a screen reader;
// the title is drawn in the sheet's own header row.
Dialog {
    id: root
    objectName: "createEventView"

    required property CreateEventViewModel viewModel

    readonly property color secondaryColor: palette.placeholderText
    readonly property real captionSize: Math.max(7, font.pointSize * 0.85)
    readonly property real subheadlineSize: Math.max(8, font.pointSize * 0.95)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 432
    padding: 20
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    title: qsTrId(root.viewModel.sheetTitleKey)
    header: null
    footer: null

    onOpened: titleField.forceActiveFocus()

    Connections {
        target: root.viewModel
        function onSaved() { root.close() }
    }

    background: Rectangle {
        radius: 12
        color: root.palette.window
        border.color: Qt.rgba(0, 0, 0, 0.12)
    }

    component Caption: Label {
        font.pointSize: root.captionSize
        color: root.secondaryColor
        textFormat: Text.PlainText
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "createEventSheetTitle"
                Layout.fillWidth: true
                text: root.title
                font.bold: true
                font.pointSize: root.font.pointSize * 1.1
                elide: Text.ElideRight
            }

            ToolButton {
                objectName: "createEventClose"
                flat: true
                display: AbstractButton.IconOnly
                icon.source: SystemSymbol.source("xmark.circle.fill")
                icon.color: root.secondaryColor
                icon.width: 20
                icon.height: 20
                padding: 2
                background: null
                focusPolicy: Qt.StrongFocus
                Accessible.name: qsTrId("create-event-close-button")
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                ToolTip.delay: 600
                onClicked: root.close()
            }
        }

        Label {
            objectName: "createEventDate"
            Layout.topMargin: -10
            text: root.viewModel.dateText
            textFormat: Text.PlainText
            font.pointSize: root.subheadlineSize
            color: root.secondaryColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Caption { text: qsTrId("create-event-title-label") }

            TextField {
                id: titleField
                objectName: "createEventTitle"
                Layout.fillWidth: true
                text: root.viewModel.title
                placeholderText: qsTrId("create-event-title-placeholder")
                Accessible.name: qsTrId("create-event-title-label")
                onTextEdited: root.viewModel.title = text
                // Enter saves only while Save could be pressed.
                onAccepted: {
                    if (saveButton.enabled)
                        root.viewModel.save()
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Caption { text: qsTrId("create-event-description-label") }

            ScrollView {
                id: descriptionScroll
                Layout.fillWidth: true
                // Three to six lines, growing with the text.
                readonly property real lineHeight: descriptionArea.font.pixelSize > 0
                                                   ? descriptionArea.font.pixelSize * 1.3
                                                   : descriptionArea.font.pointSize * 1.8
                readonly property real chrome: descriptionArea.topPadding + descriptionArea.bottomPadding
                Layout.preferredHeight: Math.min(Math.max(descriptionArea.contentHeight, 3 * lineHeight),
                                                 6 * lineHeight) + chrome
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                TextArea {
                    id: descriptionArea
                    objectName: "createEventDescription"
                    text: root.viewModel.description
                    placeholderText: qsTrId("create-event-description-placeholder")
                    wrapMode: TextArea.Wrap
                    textFormat: TextEdit.PlainText
                    Accessible.name: qsTrId("create-event-description-label")
                    // Tab moves on, as in every other field.
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: startField
                    KeyNavigation.backtab: titleField
                    onTextChanged: {
                        if (text !== root.viewModel.description)
                            root.viewModel.description = text
                    }
                    // The frame of the title field above.
                    background: Rectangle {
                        radius: 2
                        color: root.palette.base
                        border.color: descriptionArea.activeFocus ? root.palette.highlight : root.palette.mid
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 16

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 4

                    Caption { text: qsTrId("create-event-start-label") }

                    TimeOfDayField {
                        id: startField
                        objectName: "createEventStart"
                        Layout.fillWidth: true
                        viewModel: root.viewModel
                        minuteOfDay: root.viewModel.startMinuteOfDay
                        refused: root.viewModel.isStartTimeRefused
                        Accessible.name: qsTrId("create-event-start-label")
                        Accessible.description: refused ? root.viewModel.timeEntryError : ""
                        onEdited: minutes => root.viewModel.startMinuteOfDay = minutes
                        onTyped: text => root.viewModel.enterStartTime(text)
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 4

                    Caption { text: qsTrId("create-event-end-label") }

                    TimeOfDayField {
                        objectName: "createEventEnd"
                        Layout.fillWidth: true
                        viewModel: root.viewModel
                        minuteOfDay: root.viewModel.endMinuteOfDay
                        refused: root.viewModel.isEndTimeRefused
                        Accessible.name: qsTrId("create-event-end-label")
                        Accessible.description: refused ? root.viewModel.timeEntryError : ""
                        onEdited: minutes => root.viewModel.endMinuteOfDay = minutes
                        onTyped: text => root.viewModel.enterEndTime(text)
                    }
                }
            }

            Caption {
                objectName: "createEventTimeError"
                Layout.fillWidth: true
                visible: text !== ""
                text: root.viewModel.timeEntryError
                color: AppColor.warningText
                wrapMode: Text.Wrap
            }

            Caption {
                objectName: "createEventDuration"
                text: root.viewModel.durationCaption
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Label {
                    text: qsTrId("create-event-repeat-label")
                }

                ComboBox {
                    id: repeatBox
                    objectName: "createEventRepeat"
                    Layout.fillWidth: true
                    // The options in order: an option is its row.
                    model: root.viewModel.repeatOptionLabelKeys
                    currentIndex: root.viewModel.repeatOption
                    displayText: qsTrId(currentText)
                    Accessible.name: qsTrId("create-event-repeat-label")
                    onActivated: index => root.viewModel.repeatOption = index

                    // The choice as plain text; the control itself carries the name.
                    contentItem: Label {
                        leftPadding: 6
                        rightPadding: repeatBox.indicator ? repeatBox.indicator.width : 6
                        text: repeatBox.displayText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }

                    delegate: ItemDelegate {
                        required property string modelData
                        required property int index
                        objectName: "createEventRepeatOption" + index
                        width: repeatBox.width
                        text: qsTrId(modelData)
                        highlighted: repeatBox.highlightedIndex === index
                    }
                }
            }

            Row {
                objectName: "createEventDayChips"
                visible: root.viewModel.showsWeekdayChips
                spacing: 6

                Repeater {
                    model: root.viewModel.weekdayDisplayOrder

                    delegate: AbstractButton {
                        id: chip

                        required property int modelData
                        readonly property bool selected: root.viewModel.recurringWeekdays.indexOf(modelData) >= 0

                        objectName: "createEventDayChip" + modelData
                        width: 28
                        height: 28
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.CheckBox
                        Accessible.checkable: true
                        Accessible.checked: selected
                        Accessible.name: root.viewModel.weekdayName(modelData)
                        Accessible.onPressAction: chip.clicked()
                        Accessible.onToggleAction: chip.clicked()
                        onClicked: root.viewModel.toggleWeekday(modelData)

                        background: Rectangle {
                            radius: width / 2
                            color: chip.selected ? AppColor.accentFill : AppColor.adaptiveFieldBackground
                            border.width: chip.visualFocus ? 2 : 0
                            border.color: root.palette.highlight
                        }

                        contentItem: Label {
                            text: root.viewModel.weekdayLetter(chip.modelData)
                            font.pointSize: root.captionSize
                            font.weight: Font.DemiBold
                            color: chip.selected ? "white" : root.palette.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                }
            }

            Caption {
                objectName: "createEventSelectDayHint"
                visible: root.viewModel.showsSelectDayHint
                text: qsTrId("create-event-repeat-select-day-hint")
                color: AppColor.warningText
            }

            Caption {
                objectName: "createEventRepeatSummary"
                Layout.fillWidth: true
                visible: text !== ""
                text: root.viewModel.repeatSummary
                wrapMode: Text.Wrap
            }
        }

        Caption {
            objectName: "createEventError"
            Layout.fillWidth: true
            visible: root.viewModel.hasErrorMessage
            text: root.viewModel.errorMessage
            color: AppColor.warningText
            wrapMode: Text.Wrap
        }

        Button {
            id: saveButton
            objectName: "createEventSave"
            Layout.fillWidth: true
            enabled: root.viewModel.isValid && !root.viewModel.isSaving
            text: root.viewModel.isSaving ? "" : qsTrId("create-event-save-button")
            Accessible.name: qsTrId("create-event-save-button")
            onClicked: root.viewModel.save()

            contentItem: Label {
                text: saveButton.text
                color: "white"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }

            background: Rectangle {
                implicitHeight: 32
                radius: 7
                color: saveButton.down ? Qt.darker(AppColor.accentFill, 1.15) : AppColor.accentFill
                opacity: saveButton.enabled || root.viewModel.isSaving ? 1 : 0.45
                border.width: saveButton.visualFocus ? 2 : 0
                border.color: Qt.lighter(AppColor.accent, 1.6)
            }

            BusyIndicator {
                anchors.centerIn: parent
                width: 22
                height: 22
                running: root.viewModel.isSaving
                visible: running
                palette.dark: "white"
            }
        }
    }
}
