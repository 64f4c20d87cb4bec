import QtQuick
import QtQuick.Controls.impl as Impl
import Tollis

// A symbol by name, tinted with `color` (symbolic icons are monochrome).
Impl.IconImage {
    property string symbol
    source: SystemSymbol.source(symbol)
    sourceSize: Qt.size(width, height)
    fillMode: Image.PreserveAspectFit
    Accessible.ignored: true
}
