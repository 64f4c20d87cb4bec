import QtQuick
import QtQuick.Controls.Fusion as Fusion

// The standard buttons of a Dialog are the style's own, so Return and Enter
// activate them as on every other button.
Fusion.DialogButtonBox {
    delegate: Button {}
}
