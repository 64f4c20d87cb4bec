import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The leading column of the accounts tab: the accounts, the selected one
// marked, a hint when there is none, and the add-remove bar at the foot. It
// keeps no state: the highlight follows the host's selection.
Rectangle {
    id: root

    required property CalendarProviderAccountsModel accounts
    required property bool canAdd
    required property bool canRemove
    required property color tint

    signal select(string capId)
    signal addRequested()
    signal removeRequested()

    // Puts the keyboard focus on the selected row, else the first control
    // that takes it.
    function takeFocus() {
        // Rows of a list that just changed (an account added) are made at
        // the next layout; without them the focus would fall to the bar.
        list.forceLayout()
        for (let i = 0; i < list.count; ++i) {
            const row = list.itemAtIndex(i)
            if (row && row.isSelected) {
                row.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        if (list.count > 0 && list.itemAtIndex(0))
            list.itemAtIndex(0).forceActiveFocus(Qt.TabFocusReason)
        else
            control.takeFocus()
    }

    readonly property real captionSize: Math.max(7, Qt.application.font.pointSize * 0.85)

    implicitWidth: 250
    color: palette.window

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list
                objectName: "accountsList"
                anchors.fill: parent
                clip: true
                topMargin: 8
                bottomMargin: 8
                leftMargin: 8
                rightMargin: 8
                spacing: 2
                model: root.accounts
                boundsBehavior: Flickable.StopAtBounds
                Accessible.role: Accessible.List
                Accessible.name: qsTrId("accounts-list-name")

                delegate: ItemDelegate {
                    id: row

                    required property string capId
                    required property string providerName
                    required property string accountDescription
                    required property string iconSystemName
                    required property bool isSelected

                    objectName: "accountRow-" + capId
                    width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                    topPadding: 4
                    bottomPadding: 4
                    leftPadding: 8
                    rightPadding: 8
                    // The name a screen reader says; the row draws its own texts.
                    text: providerName
                    highlighted: isSelected
                    // Every row is a Tab stop.
                    focusPolicy: Qt.StrongFocus
                    onClicked: root.select(capId)

                    Accessible.description: accountDescription
                    Accessible.selectable: true
                    Accessible.selected: isSelected

                    contentItem: RowLayout {
                        spacing: 8

                        Rectangle {
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 28
                            radius: 6
                            color: root.tint

                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                symbol: row.iconSystemName
                                color: "white"
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2

                            Label {
                                objectName: "accountRowName"
                                Layout.fillWidth: true
                                text: row.providerName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: palette.text
                            }

                            Label {
                                objectName: "accountRowDescription"
                                Layout.fillWidth: true
                                text: row.accountDescription
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pointSize: root.captionSize
                                color: palette.placeholderText
                            }
                        }
                    }

                    background: Rectangle {
                        radius: 6
                        color: row.isSelected ? Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.2)
                               : row.hovered ? Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.05)
                               : "transparent"
                        border.width: row.visualFocus ? 2 : 0
                        border.color: root.tint
                    }
                }
            }

            Label {
                objectName: "accountsListEmptyText"
                anchors.centerIn: parent
                width: parent.width - 32
                visible: list.count === 0
                text: qsTrId("accounts-empty-state-text")
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pointSize: root.captionSize
                color: palette.placeholderText
            }
        }

        MenuSeparator {
            Layout.fillWidth: true
            padding: 0
        }

        CalendarProviderAddRemoveControlView {
            id: control
            Layout.margins: 8
            Layout.fillWidth: true
            canAdd: root.canAdd
            canRemove: root.canRemove
            onAdd: root.addRequested()
            onRemove: root.removeRequested()
        }
    }
}
