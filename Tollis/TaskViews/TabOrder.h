#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tollis::app {

// Tab moves through items in the order of their parent's children, which
// views like ListView fill as they create items, not in reading order.
// This puts an item back where it is read.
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
};

} // namespace tollis::app
