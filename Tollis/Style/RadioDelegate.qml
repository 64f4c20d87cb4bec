import QtQuick
import QtQuick.Controls.Fusion as Fusion

// Qt 6.4 only flips the mark of a checkable on an accessible press or
// toggle (no signal, bindings lost); here both do what a click does.
Fusion.RadioDelegate {
    Accessible.onPressAction: { toggle(); toggled(); clicked() }
    Accessible.onToggleAction: { toggle(); toggled(); clicked() }
}
