import QtQuick
import QtQuick.Controls.Basic as Basic
import TollisStyle

// The screens' own buttons (cards, rows, chips): Return and Enter do what
// Space does. Their press actions are the screens' own.
Basic.AbstractButton {
    // Hidden, it is out of the accessibility tree too.
    Accessible.ignored: !visible
    ControlKeys.returnClicks: true
}
