import QtQuick
import QtQuick.Controls

// The small progress spinner of a busy action. It shows only once the
// action has lasted 150 ms, so quick ones do not flicker; until then the
// caller keeps its symbol in place.
BusyIndicator {
    id: root

    property bool busy: false
    property bool _late: false

    implicitWidth: 16
    implicitHeight: 16
    padding: 0
    running: busy && _late
    visible: running

    onBusyChanged: if (!busy) _late = false

    Timer {
        interval: 150
        running: root.busy && !root._late
        onTriggered: root._late = true
    }
}
