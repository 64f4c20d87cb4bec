import QtQuick
import QtQuick.Controls.Fusion as Fusion

// Qt 6.4 leaves a control's accessible press action doing nothing; here it
// does what a click does, for every RoundButton of the application.
Fusion.RoundButton {
    Accessible.onPressAction: clicked()
}
