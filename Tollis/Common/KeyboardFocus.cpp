#include "KeyboardFocus.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace tollis::app {

KeyboardFocus::KeyboardFocus(QObject *parent)
    : QObject(parent)
{
}

bool KeyboardFocus::isFree(QQuickItem *item) const
{
    if (!item || !item->window())
        return false;
    const QQuickItem *focused = item->window()->activeFocusItem();
    if (!focused || focused == item || focused == item->window()->contentItem())
        return true;
    // Inside the item, or a scope around it that no key acts on.
    return item->isAncestorOf(focused) || (focused->isAncestorOf(item) && !focused->activeFocusOnTab());
}

} // namespace tollis::app
