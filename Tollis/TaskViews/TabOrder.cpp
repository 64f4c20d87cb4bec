#include "TabOrder.h"

#include <QQuickItem>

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

} // namespace tollis::app
