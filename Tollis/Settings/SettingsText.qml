import QtQuick
import QtQuick.Controls

// A text of the settings window in one of its text styles, sized from the
// system font, shown as plain text.
Label {
    // "headline", "subheadline", "caption", "caption2" or "body".
    property string textStyle: "body"
    // The secondary style: a dimmer text colour.
    property bool secondary: false

    readonly property real styleScale: textStyle === "subheadline" ? 0.92
                                     : textStyle === "caption" ? 0.85
                                     : textStyle === "caption2" ? 0.8 : 1.0

    textFormat: Text.PlainText
    font.pointSize: Math.max(1, Qt.application.font.pointSize * styleScale)
    font.bold: textStyle === "headline"
    color: secondary ? palette.placeholderText : palette.windowText
}
