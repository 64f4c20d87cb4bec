import QtQuick
import QtQuick.Controls.Fusion as Fusion
import TollisStyle

// An open Dialog has the keyboard: the focus goes inside (Qt keeps Tab and
// Shift+Tab there and closes it on Escape) and, when it closes with the
// focus still inside, goes back to the control that had it before, if a
// user can still see that one. A Dialog that takes no focus (focus: false)
// leaves the keyboard alone.
Fusion.Dialog {
    id: control

    focus: true

    // The style's own standard buttons (see DialogButtonBox.qml).
    footer: DialogButtonBox {
        visible: count > 0
    }

    readonly property FocusTrap focusTrap: FocusTrap {
        active: control.visible && control.focus
        // The popup's own item, which holds its content and background.
        scope: control.contentItem ? control.contentItem.parent : null
    }
}
