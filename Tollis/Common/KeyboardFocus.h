#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tollis::app {

// Tells a control whether it may take the keyboard focus back (an add row
// after its add ended, a label after its edit ended) without pulling it from
// where the user went meanwhile.
class KeyboardFocus : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit KeyboardFocus(QObject *parent = nullptr);

    // Whether the keyboard focus of `item`'s window is on nothing, on `item`
    // or inside it, or has fallen back to a scope that holds `item` (a list,
    // the window): no control the user chose holds it.
    Q_INVOKABLE bool isFree(QQuickItem *item) const;
};

} // namespace tollis::app
