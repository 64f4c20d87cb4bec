import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tollis

// A collapsible group drawn in the trailing style: the label, then a small
// chevron that points right while closed and down while open. Only a tap in
// the chevron's frame (or Space, Return or Enter on it) opens or closes the group: it asks
// the owner through toggled(), and the owner flips the flag it passes in as
// `expanded`. The content is built only while the group is open.
Item {
    id: root

    // The owner's flag.
    property bool expanded: false
    property Component label
    // Optional: groups whose rows follow in a list have none.
    property Component content
    // Whether the label takes the whole width, pushing the chevron to the
    // trailing edge; otherwise the chevron follows the label.
    property bool labelFillsWidth: false
    // Space above the header.
    property real topPadding: 0
    readonly property Item labelItem: labelLoader.item
    readonly property Item contentItem: contentLoader.item

    signal toggled()

    implicitWidth: header.implicitWidth
    implicitHeight: topPadding + header.implicitHeight + body.height

    // How open the group is drawn, 0 to 1: the chevron's turn and the
    // content's height follow it. Only the toggles the chevron makes animate
    // (and always run to their end); the owner's own changes show at once.
    property real _openness: 0
    property bool _fromChevron: false

    Component.onCompleted: _openness = expanded ? 1 : 0
    onExpandedChanged: {
        if (_fromChevron) {
            _fromChevron = false
            opening.from = _openness
            opening.to = expanded ? 1 : 0
            opening.restart()
        } else {
            opening.stop()
            _openness = expanded ? 1 : 0
        }
    }

    NumberAnimation {
        id: opening
        target: root
        property: "_openness"
        duration: 150
        easing.type: Easing.InOutQuad
    }

    RowLayout {
        id: header
        y: root.topPadding
        width: root.labelFillsWidth ? root.width : Math.min(implicitWidth, root.width)
        spacing: 4

        Loader {
            id: labelLoader
            Layout.fillWidth: root.labelFillsWidth
            Layout.maximumWidth: root.labelFillsWidth ? -1 : root.width - chevron.width - header.spacing
            sourceComponent: root.label
        }

        Item {
            id: chevron
            objectName: "disclosureChevron"
            implicitWidth: 20
            implicitHeight: 20
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: qsTrId("task-views-disclosure-button")
            Accessible.onPressAction: chevron.toggle()
            Keys.onSpacePressed: chevron.toggle()
            Keys.onReturnPressed: chevron.toggle()
            Keys.onEnterPressed: chevron.toggle()

            function toggle() {
                // The owner flips `expanded` in its handler, or leaves it.
                root._fromChevron = true
                root.toggled()
                root._fromChevron = false
            }

            // The whole frame takes the tap, not only the stroke.
            TapHandler {
                onTapped: chevron.toggle()
            }

            SymbolIcon {
                anchors.centerIn: parent
                width: 11
                height: 11
                symbol: "chevron.right"
                color: chevron.activeFocus ? palette.highlight : palette.placeholderText
                rotation: 90 * root._openness
            }
        }
    }

    Item {
        id: body
        y: header.y + header.height
        width: root.width
        height: root.content ? contentLoader.height * root._openness : 0
        clip: true
        visible: height > 0

        Loader {
            id: contentLoader
            width: parent.width
            active: root.expanded || body.height > 0
            sourceComponent: root.content
        }
    }
}
