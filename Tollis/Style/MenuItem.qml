import QtQuick
import QtQuick.Controls.Fusion as Fusion

// Qt 6.4 leaves a control's accessible press action doing nothing; here it
// does what a click does, for every MenuItem of the application.
Fusion.MenuItem {
    Accessible.onPressAction: clicked()
}
