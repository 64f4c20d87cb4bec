import QtQuick
import QtQuick.Controls
import Tollis

// The main window: ContentView and the settings command.
ApplicationWindow {
    id: window

    width: 1180
    height: 760
    minimumWidth: 720
    minimumHeight: 480
    visible: true
    title: Qt.application.displayName

    ContentView {
        objectName: "contentView"
        anchors.fill: parent
    }

    Shortcut {
        objectName: "settingsShortcut"
        sequence: "Ctrl+,"
        context: Qt.ApplicationShortcut
        onActivated: AppCommands.showUserSettings()
    }
}
