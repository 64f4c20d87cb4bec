import QtQuick
import QtQuick.Controls.Fusion as Fusion

// Hidden, it is out of the accessibility tree too.
Fusion.SpinBox {
    Accessible.ignored: !visible
}
