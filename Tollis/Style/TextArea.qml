import QtQuick
import QtQuick.Controls.Fusion as Fusion
import TollisStyle

// Tab and Shift+Tab leave a multi-line field like any other; Ctrl+Tab types
// a tab and Return a new line.
Fusion.TextArea {
    // Hidden, it is out of the accessibility tree too.
    Accessible.ignored: !visible
    ControlKeys.tabLeaves: true
}
