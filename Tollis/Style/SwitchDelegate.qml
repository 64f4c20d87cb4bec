import QtQuick
import QtQuick.Controls.Fusion as Fusion
import TollisStyle

// Qt 6.4 only flips the mark of a checkable on an accessible press or
// toggle (no signal, bindings lost); here both do what a click does. Return
// and Enter do what Space does.
Fusion.SwitchDelegate {
    // Hidden, it is out of the accessibility tree too.
    Accessible.ignored: !visible
    Accessible.onPressAction: { toggle(); toggled(); clicked() }
    Accessible.onToggleAction: { toggle(); toggled(); clicked() }
    ControlKeys.returnClicks: true
}
