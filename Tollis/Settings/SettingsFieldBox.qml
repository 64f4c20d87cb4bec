import QtQuick
import Tollis

// The box behind the settings forms' fields, editors and the hours control:
// the field background, a faint border in the text colour (the highlight
// colour while the field inside has the keyboard focus).
Rectangle {
    property bool highlighted: false

    radius: 6
    color: AppColor.adaptiveFieldBackground
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? palette.highlight : Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.15)
}
