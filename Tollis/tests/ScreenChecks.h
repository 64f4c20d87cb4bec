#pragma once

// What the window tests of a screen share beyond QuickTestHelpers.h: a Tab
// walk to a control; whether the keyboard is on a shown control; where the
// keyboard is, for failure messages; and how a text reads on its fill.
#include "QuickTestHelpers.h"

#include <Color.h>

#include <QColor>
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

// `item`'s colour `property` as a user sees it: at the opacity of the item
// and of every item above it, laid over the opaque `under`.
inline QColor colourAsDrawn(const QQuickItem *item, const char *property, const QColor &under)
{
    QColor colour = item->property(property).value<QColor>();
    qreal opacity = colour.alphaF();
    for (const QQuickItem *up = item; up; up = up->parentItem())
        opacity *= up->opacity();
    colour.setAlphaF(float(opacity));
    return app::Color::composited(colour, under);
}

// The contrast a user sees between the text item `text` and the rectangle
// `fill` drawn under it, the fill laid over `surface` (the window or card
// colour); 0 when either is missing.
inline double contrastAsDrawn(const QQuickItem *text, const QQuickItem *fill, const QColor &surface)
{
    if (!text || !fill)
        return 0;
    const QColor ground = colourAsDrawn(fill, "color", surface);
    return app::Color::contrastRatio(colourAsDrawn(text, "color", ground), ground);
}

} // namespace tollis::test
