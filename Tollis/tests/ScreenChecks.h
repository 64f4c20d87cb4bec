#pragma once

// What the window tests of a screen share beyond QuickTestHelpers.h: a Tab
// walk to a control; whether the keyboard is on a shown control; and where
// the keyboard is, for failure messages.
#include "QuickTestHelpers.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>

namespace tollis::test {

// Presses Tab in `window` until `target` (or an item inside it) has the
// keyboard, looking before each press (none when it already has it); false
// when `presses` presses do not reach it. Between presses the window is laid
// out, as it is between a user's keys (rows a scroll made join the Tab chain).
inline bool tabTo(QQuickWindow *window, const QQuickItem *target, int presses = 80)
{
    const auto reached = [&] {
        (void)waitUntilLaidOut(window);
        for (const QQuickItem *at = window->activeFocusItem(); at; at = at->parentItem()) {
            if (at == target)
                return true;
        }
        return false;
    };
    if (!target)
        return false;
    for (int i = 0; i < presses && !reached(); ++i)
        QTest::keyClick(window, Qt::Key_Tab);
    return reached();
}

// The keyboard is on a control a user can see and use (after an overlay
// closes or what had it went away).
inline bool keyboardOnShownControl(const QQuickWindow *window)
{
    const QQuickItem *focused = window->activeFocusItem();
    return focused && focused->activeFocusOnTab() && isShown(focused) && focused->isEnabled();
}

// The item that has the keyboard in `window`, with the items around it:
// "QQuickText(name) in Row(listRow) in ...", or "nothing".
inline std::string keyboardAt(const QQuickWindow *window)
{
    QStringList path;
    for (const QQuickItem *at = window ? window->activeFocusItem() : nullptr; at && path.size() < 6; at = at->parentItem())
        path << QStringLiteral("%1(%2)").arg(QString::fromLatin1(at->metaObject()->className()), at->objectName());
    return path.isEmpty() ? std::string("nothing") : path.join(QStringLiteral(" in ")).toStdString();
}

} // namespace tollis::test
