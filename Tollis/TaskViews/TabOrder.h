#pragma once

#include <QObject>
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

    // Makes `item` the last of its siblings (an add row after the rows
    // above it). Does nothing when it already is, or has no parent.
    Q_INVOKABLE void placeLast(QQuickItem *item) const;

    // Whether the keyboard focus of `item`'s window is on nothing, on `item`
    // or inside it, or has fallen back to a scope that holds `item` (a list,
    // the window): no control the user chose holds it.
    Q_INVOKABLE bool focusIsFree(QQuickItem *item) const;
};

} // namespace tollis::app
