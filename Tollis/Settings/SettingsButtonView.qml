import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// The push button of the settings forms: as wide as its container, a
// centred title with an optional leading symbol, in the primary, the
// destructive or the plain look. Loading shows a spinner at full opacity
// and takes no click or key; disabled dims the whole button. It keeps no
// state; the form passes everything each time.
AbstractButton {
    id: root

    required property string titleKey
    property string systemImage: ""
    property bool isPrimary: false
    // Ignored when isPrimary is set.
    property bool isDestructive: false
    property bool isLoading: false
    property bool isDisabled: false

    // White on the accent's fill shade; the red or the accent in the shade
    // that reads on the plain fill otherwise.
    readonly property color foregroundColor: isPrimary ? "white"
        : AppColor.readableTextOn(isDestructive ? "#FF3B30" : AppColor.accent, AppColor.adaptiveFieldBackground, palette.window)

    Layout.fillWidth: true
    enabled: !isDisabled && !isLoading
    opacity: isDisabled ? 0.4 : 1.0
    focusPolicy: Qt.StrongFocus
    text: qsTrId(titleKey)
    topPadding: 9
    bottomPadding: 9
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding

    Accessible.role: Accessible.Button
    Accessible.name: text
    // Dimmed, it reads as unavailable to a screen reader too.
    AccessibleEnabledState.reported: true
    Accessible.onPressAction: { if (root.enabled) root.clicked() }


    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 6
            // Kept in place while loading, so the button keeps its height.
            opacity: root.isLoading ? 0 : 1

            SymbolIcon {
                visible: root.systemImage !== ""
                symbol: root.systemImage
                color: root.foregroundColor
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
            }

            Label {
                objectName: "settingsButtonLabel"
                text: root.text
                color: root.foregroundColor
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        BusyIndicator {
            objectName: "settingsButtonSpinner"
            anchors.centerIn: parent
            width: 20
            height: 20
            running: root.isLoading
            visible: root.isLoading
            palette.dark: root.foregroundColor
        }
    }

    background: Item {
        implicitHeight: 32

        Rectangle {
            objectName: "settingsButtonFill"
            anchors.fill: parent
            radius: 6
            color: root.isPrimary ? (root.down ? Qt.darker(AppColor.accentFill, 1.15) : AppColor.accentFill)
                                  : (root.down ? Qt.darker(AppColor.adaptiveFieldBackground, 1.06) : AppColor.adaptiveFieldBackground)
            border.width: root.isPrimary ? 0 : 1
            border.color: Qt.rgba(palette.text.r, palette.text.g, palette.text.b, 0.15)
        }

        // The keyboard focus, drawn around the button so it shows on every look.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 9
            color: "transparent"
            border.width: 2
            border.color: palette.highlight
            visible: root.visualFocus
        }
    }
}
