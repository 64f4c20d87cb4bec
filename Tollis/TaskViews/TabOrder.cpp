/*
 * keepReadingOrder marks a parent with a dynamic property and follows its childrenChanged signal,
 * and watchChildren marks each new child and follows its x and y. Each of these events goes
 * through restackSoon, which queues the parent once and starts one zero-delay timer for the whole
 * batch, so many changes in one pass restack each parent once, in restackPending. focusIsFree only
 * reads the window's focus.
 */
#include "TabOrder.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <QTimer>

#include <algorithm>
#include <utility>

namespace tollis::app {

TabOrder::TabOrder(QObject *parent)
    : QObject(parent)
{
}

namespace {

// Marks an item already watched (a list's content, each of its rows).
constexpr char watchedKey[] = "_tollisReadingOrder";

} // namespace

void TabOrder::keepReadingOrder(QQuickItem *parent)
{
    // The mark keeps a second call from connecting twice; a null parent is ignored.
    if (!parent || parent->property(watchedKey).toBool())
        return;
    parent->setProperty(watchedKey, true);
    // The QPointer makes the connection do nothing once the parent is destroyed.
    connect(parent, &QQuickItem::childrenChanged, this, [this, held = QPointer(parent)] {
        if (held) {
            watchChildren(held);
            restackSoon(held);
        }
    });
    watchChildren(parent);
    restackSoon(parent);
}

void TabOrder::watchChildren(QQuickItem *parent)
{
    const QList<QQuickItem *> children = parent->childItems();
    for (QQuickItem *child : children) {
        if (child->property(watchedKey).toBool())
            continue;
        child->setProperty(watchedKey, true);
        const auto moved = [this, held = QPointer(parent)] {
            if (held)
                restackSoon(held);
        };
        connect(child, &QQuickItem::yChanged, this, moved);
        connect(child, &QQuickItem::xChanged, this, moved);
    }
}

void TabOrder::restackSoon(QQuickItem *parent)
{
    if (m_pending.contains(parent))
        return;
    // The timer starts only for the first parent of a batch, because restackPending empties the
    // whole list.
    if (m_pending.isEmpty())
        QTimer::singleShot(0, this, &TabOrder::restackPending);
    m_pending.append(parent);
}

void TabOrder::restackPending()
{
    // Taking the list first lets changes made during restacking start a new batch instead of
    // growing this one.
    const QList<QPointer<QQuickItem>> pending = std::exchange(m_pending, {});
    for (const QPointer<QQuickItem> &parent : pending) {
        if (parent)
            restack(parent);
    }
}

void TabOrder::restack(QQuickItem *parent)
{
    const QList<QQuickItem *> children = parent->childItems();
    QList<QQuickItem *> read = children;
    // Top to bottom, then left to right; items at the same spot keep their child order.
    std::stable_sort(read.begin(), read.end(), [](const QQuickItem *a, const QQuickItem *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    if (read == children)
        return;
    // Stacking each item after the one before gives the sorted order. For example, children A at y
    // 40 and B at y 0 sort to B, A, and A is stacked after B.
    for (qsizetype i = 1; i < read.size(); ++i)
        read[i]->stackAfter(read[i - 1]);
}

bool TabOrder::focusIsFree(QQuickItem *item) const
{
    if (!item || !item->window())
        return false;
    const QQuickItem *focused = item->window()->activeFocusItem();
    // No focus, focus on the item itself, or focus fallen back to the window's content item all
    // leave the focus free.
    if (!focused || focused == item || focused == item->window()->contentItem())
        return true;
    const auto holds = [](const QQuickItem *outer, const QQuickItem *inner) {
        // Walks up from inner's parent, so an item never holds itself.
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
