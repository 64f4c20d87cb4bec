#pragma once

// What the window tests of a screen share beyond QuickTestHelpers.h: the
// layout faults a picture shows but a state check misses (controls a user
// acts on drawn over one another, texts cut short), to run in each language
// in the states where every text should fit; and where the keyboard is, for
// failure messages.
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>

namespace tollis::test {

namespace layoutcheck {

inline QString nameOf(const QQuickItem *item)
{
    const QString name = item->objectName();
    return name.isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : name;
}

// The part of `item` a user sees, in scene coordinates: its rectangle cut
// by every clipping item up to `scope`; empty when it is hidden, sized
// zero or fully transparent.
inline QRectF shownRect(const QQuickItem *item, const QQuickItem *scope)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return {};
    QRectF rect = item->mapRectToScene(item->boundingRect());
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        if (at->opacity() <= 0)
            return {};
        if (at != item && at->clip())
            rect = rect.intersected(at->mapRectToScene(at->boundingRect()));
        if (at == scope)
            break;
    }
    return rect;
}

inline bool isShown(const QQuickItem *item, const QQuickItem *scope)
{
    return !shownRect(item, scope).isEmpty();
}

template<typename Visit>
void forEachShown(QQuickItem *item, const QQuickItem *scope, const Visit &visit)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (isShown(child, scope))
            visit(child);
        forEachShown(child, scope, visit);
    }
}

inline bool holds(const QQuickItem *outer, const QQuickItem *inner)
{
    for (const QQuickItem *at = inner->parentItem(); at; at = at->parentItem()) {
        if (at == outer)
            return true;
    }
    return false;
}

} // namespace layoutcheck

// Pairs of shown controls (items Tab reaches) inside `scope` whose areas
// overlap by more than a pixel's width, neither holding the other.
inline QStringList overlappingControls(QQuickItem *scope)
{
    QList<QQuickItem *> controls;
    layoutcheck::forEachShown(scope, scope, [&](QQuickItem *item) {
        if (item->activeFocusOnTab() && item->isEnabled())
            controls.append(item);
    });
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRectF a = layoutcheck::shownRect(controls[i], scope);
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (layoutcheck::holds(controls[i], controls[j]) || layoutcheck::holds(controls[j], controls[i]))
                continue;
            const QRectF common = a.intersected(layoutcheck::shownRect(controls[j], scope));
            if (common.width() > 1 && common.height() > 1)
                found << QStringLiteral("%1 over %2 at %3,%4 %5x%6")
                             .arg(layoutcheck::nameOf(controls[i]), layoutcheck::nameOf(controls[j]))
                             .arg(common.x())
                             .arg(common.y())
                             .arg(common.width())
                             .arg(common.height());
        }
    }
    return found;
}

// Shown texts inside `scope` that are cut short (elided or clipped to fewer
// lines), as "objectName: text".
inline QStringList cutTexts(QQuickItem *scope)
{
    QStringList found;
    layoutcheck::forEachShown(scope, scope, [&](QQuickItem *item) {
        if (item->inherits("QQuickText") && item->property("truncated").toBool())
            found << layoutcheck::nameOf(item) + QStringLiteral(": ") + item->property("text").toString();
    });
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
