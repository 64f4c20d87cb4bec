#pragma once

// What the window tests of a screen share beyond QuickTestHelpers.h: texts
// cut short, to check in each language in the states where every text should
// fit; a Tab walk to a control; and where the keyboard is, for failure
// messages.
#include "QuickTestHelpers.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>
#include <string>

namespace tollis::test {

// Shown texts inside `scope` that are cut short (elided, or clipped to fewer
// lines), as "objectName: text".
inline QStringList cutTexts(QQuickItem *scope)
{
    QStringList found;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickText") && item->property("truncated").toBool() && !shownArea(item).isEmpty()) {
            const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                              : item->objectName();
            found << name + QStringLiteral(": ") + item->property("text").toString();
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(scope);
    return found;
}

// Presses Tab in `window` until `target` (or an item inside it) has the
// keyboard; false when `presses` presses do not reach it.
inline bool tabTo(QQuickWindow *window, const QQuickItem *target, int presses = 80)
{
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        for (const QQuickItem *at = window->activeFocusItem(); at; at = at->parentItem()) {
            if (at == target)
                return true;
        }
    }
    return false;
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
