#pragma once

#include <QGuiApplication>
#include <QPalette>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QElapsedTimer>
#include <QTest>

#include <initializer_list>

namespace tollis::test {

// An item by object name, through the visual tree (delegates and loaded
// screens are not QObject children of the window).
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The item a Popup, Dialog or Menu shows its content in (its background and
// content are inside it), or null for anything else. It sits in the window's
// overlay while the popup is open and is out of the scene once closed.
inline QQuickItem *popupItemOf(QObject *popup)
{
    if (!popup)
        return nullptr;
    const QList<QQuickItem *> children = popup->findChildren<QQuickItem *>(QString(), Qt::FindDirectChildrenOnly);
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickPopupItem"))
            return child;
    }
    return nullptr;
}

// A shown top-level window by object name (a settings window, a dialog),
// or null.
inline QQuickWindow *findWindow(const QString &name)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// A left click in the middle of `item`.
inline void clickCentre(QQuickWindow *window, const QQuickItem *item)
{
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// Waits until the items have kept their places in the scene for `stillMs`
// (a popup's entry, a list's relayout after a load): a click sent earlier
// can land where an item is about to leave. False after `timeoutMs`.
inline bool waitUntilStill(std::initializer_list<const QQuickItem *> items, int stillMs = 150, int timeoutMs = 5000)
{
    const auto places = [&] {
        QList<QRectF> rects;
        for (const QQuickItem *item : items)
            rects << (item ? item->mapRectToScene(item->boundingRect()) : QRectF());
        return rects;
    };
    QElapsedTimer total;
    total.start();
    QElapsedTimer still;
    still.start();
    QList<QRectF> last = places();
    while (total.elapsed() < timeoutMs) {
        QTest::qWait(5);
        const QList<QRectF> now = places();
        if (now != last) {
            last = now;
            still.restart();
        } else if (still.elapsed() >= stillMs) {
            return true;
        }
    }
    return false;
}

// A dark palette like a dark desktop theme's, for pictures and contrast
// checks of the dark appearance.
inline QPalette darkPalette()
{
    QPalette dark = QGuiApplication::palette();
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x55));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x6A, 0x6A, 0x6A));
    return dark;
}

// Types `text` into the window's focused item, one key event per character
// (QTest::keyClicks exists only for widgets).
inline void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1() ? c.toLatin1() : '?');
}

} // namespace tollis::test
