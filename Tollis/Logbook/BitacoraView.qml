import QtQuick
import Tollis

// The logbook screen.
ScreenPlaceholder {
    objectName: "bitacoraView"
    titleKey: "bitacora-screen-title"
    iconName: "book.closed"
}
