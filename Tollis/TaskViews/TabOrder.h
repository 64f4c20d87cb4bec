#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tollis::app {

// Tab moves through items in the order of their parent's children, which
// views like ListView fill as they create items, not in reading order.
// This puts an item back where it is read, and tells a control whether it
// may take the keyboard focus back without pulling it from where the user
// went.
class TabOrder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TabOrder(QObject *parent = nullptr);

    // From now on keeps `parent`'s children stacked top to bottom, then left
    // to right, so that Tab meets a list's rows where they are shown (a list
    // adds the row of a reopened task after all others). It restacks once
    // control is back in the event loop after a child came or moved.
    Q_INVOKABLE void keepReadingOrder(QQuickItem *parent);

    // Whether the keyboard focus of `item`'s window is on nothing, on `item`
    // or inside it, or has fallen back to a scope that holds `item` (a list,
    // the window): no control the user chose holds it.
    Q_INVOKABLE bool focusIsFree(QQuickItem *item) const;

private:
    void watchChildren(QQuickItem *parent);
    void restackSoon(QQuickItem *parent);
    void restackPending();
    static void restack(QQuickItem *parent);

    QList<QPointer<QQuickItem>> m_pending;
};

} // namespace tollis::app
