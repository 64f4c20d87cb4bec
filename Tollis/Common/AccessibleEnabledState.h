#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tollis::app {

// Qt Quick 6.4 tells the accessibility bus nothing of an item's `enabled`:
// a disabled button reads to a screen reader as one that can be pressed.
// An item with `AccessibleEnabledState.reported: true` is told as it looks:
// disabled (and not focusable) while it is not enabled, and the bus hears
// each change.
//
// Qt offers no way to add a state to its own accessible interface of an
// item, so the item's interface is wrapped: the wrapper answers for the item
// and passes everything but the state on to Qt's.
class AccessibleEnabledState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use it as an attached property: AccessibleEnabledState.reported")
    QML_ATTACHED(AccessibleEnabledState)
    Q_PROPERTY(bool reported READ reported WRITE setReported NOTIFY reportedChanged)

public:
    explicit AccessibleEnabledState(QObject *parent = nullptr);

    static AccessibleEnabledState *qmlAttachedProperties(QObject *object);

    [[nodiscard]] bool reported() const { return m_reported; }
    void setReported(bool reported);

Q_SIGNALS:
    void reportedChanged();

private:
    // Puts the wrapper in place once Qt has an interface for the item.
    void wrap();
    void announce();

    QPointer<QQuickItem> m_item;
    bool m_reported = false;
    bool m_wrapped = false;
};

} // namespace tollis::app
