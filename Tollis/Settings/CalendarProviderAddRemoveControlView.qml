import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The "plus" and "minus" buttons at the foot of the accounts list. They
// only report the click; the host decides what follows.
RowLayout {
    id: root

    required property bool canAdd
    required property bool canRemove

    signal add()
    signal remove()

    spacing: 8

    // The keyboard focus on the first button that can act.
    function takeFocus() {
        if (addButton.enabled)
            addButton.forceActiveFocus(Qt.TabFocusReason)
        else if (removeButton.enabled)
            removeButton.forceActiveFocus(Qt.TabFocusReason)
    }

    component SymbolButton: ToolButton {
        id: button
        required property string symbol
        implicitWidth: 20
        implicitHeight: 20
        padding: 0
        display: AbstractButton.IconOnly
        icon.source: SystemSymbol.source(symbol)
        icon.width: 14
        icon.height: 14
        // Secondary while it can act, paler (tertiary) when it cannot; a
        // screen reader hears the same.
        icon.color: enabled ? palette.placeholderText : Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.25)
        AccessibleEnabledState.reported: true
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: text
    }

    SymbolButton {
        id: addButton
        objectName: "accountsAddButton"
        Layout.leftMargin: 10
        symbol: "plus"
        text: qsTrId("accounts-add-button")
        enabled: root.canAdd
        onClicked: root.add()
    }

    Rectangle {
        implicitWidth: 1
        implicitHeight: 12
        color: palette.mid
    }

    SymbolButton {
        id: removeButton
        objectName: "accountsRemoveButton"
        symbol: "minus"
        text: qsTrId("accounts-remove-button")
        enabled: root.canRemove
        onClicked: root.remove()
    }
}
