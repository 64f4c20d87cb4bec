import QtQuick
import QtQuick.Controls.Fusion as Fusion
import TollisStyle

// Qt 6.4 leaves a control's accessible press action doing nothing; here it
// does what a click does, for every DelayButton of the application. Return and
// Enter do what Space does.
Fusion.DelayButton {
    // Hidden, it is out of the accessibility tree too.
    Accessible.ignored: !visible
    Accessible.onPressAction: clicked()
    ControlKeys.returnClicks: true
}
