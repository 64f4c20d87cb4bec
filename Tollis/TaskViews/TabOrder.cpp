#include "TabOrder.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace tollis::app {

TabOrder::TabOrder(QObject *parent)
    : QObject(parent)
{
}

void TabOrder::placeLast(QQuickItem *item) const
{
    if (!item || !item->parentItem())
        return;
    const QList<QQuickItem *> siblings = item->parentItem()->childItems();
    if (siblings.constLast() != item)
        item->stackAfter(siblings.constLast());
}

bool TabOrder::focusIsFree(QQuickItem *item) const
{
    if (!item || !item->window())
        return false;
    const QQuickItem *focused = item->window()->activeFocusItem();
    if (!focused || focused == item || focused == item->window()->contentItem())
        return true;
    const auto holds = [](const QQuickItem *outer, const QQuickItem *inner) {
        for (const QQuickItem *at = inner->parentItem(); at; at = at->parentItem()) {
            if (at == outer)
                return true;
        }
        return false;
    };
    // Inside the item, or a scope around it that no key acts on.
    return holds(item, focused) || (holds(focused, item) && !focused->activeFocusOnTab());
}

} // namespace tollis::app
