import QtQuick

// Keeps the keyboard on a control of `scope`: when the control that held it
// hid or turned off (its section of the form gave way, its work started), the
// keyboard goes to `fallback` instead of to nothing. Focus the user put on
// another control stays where it is. Call check() after each change that
// may take a control away.
QtObject {
    id: root

    required property Item scope
    // The control that takes the keyboard, read when the check runs; a view
    // with a takeFocus() function picks its own control.
    property Item fallback

    function check() {
        Qt.callLater(root.keep)
    }

    function keep() {
        if (!root.scope || !root.scope.visible || !root.fallback)
            return
        const window = root.scope.Window.window
        const focused = window ? window.activeFocusItem : null
        if (focused && focused.activeFocusOnTab && focused.visible && focused.enabled)
            return
        // Only when the keyboard was in this scope or nowhere.
        let inScope = !focused || focused === window.contentItem
        for (let item = focused; item && !inScope; item = item.parent)
            inScope = item === root.scope
        if (!inScope)
            return
        // With the keyboard's reason, so the control shows its focus ring.
        if (typeof root.fallback.takeFocus === "function")
            root.fallback.takeFocus()
        else
            root.fallback.forceActiveFocus(Qt.TabFocusReason)
    }
}
