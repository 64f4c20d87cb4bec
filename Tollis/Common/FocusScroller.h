#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <QQuickWindow>

namespace tollis::app {

// `FocusScroller.enabled: true` on a Flickable, ListView or GridView (or a
// ScrollView, for its flickable) scrolls it so that a control inside it that
// takes the active focus, by Tab or otherwise, is fully in view: Tab never
// lands on a row or card below the fold. A scroll brings a glimpse of what
// lies beyond along (so a list has the next row made for the next Tab); a
// control taller or wider than the view shows its top or leading edge. Scrollers nested inside one another
// scroll from the inside out.
class FocusScroller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("FocusScroller is an attached property")
    QML_ATTACHED(FocusScroller)

    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled NOTIFY enabledChanged FINAL)

public:
    explicit FocusScroller(QObject *attachee);

    static FocusScroller *qmlAttachedProperties(QObject *object);

    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The flickable that scrolls: the attachee, or a ScrollView's own.
    [[nodiscard]] QQuickItem *flickable() const;

    // Scrolls `flickable` so that `item`, somewhere in its content, is fully
    // in view (as far as the content reaches); false when `item` is not in
    // its content.
    static bool ensureVisible(QQuickItem *flickable, QQuickItem *item);

Q_SIGNALS:
    void enabledChanged();

private:
    void followWindow();
    void onActiveFocusItemChanged();
    void followContent();
    void keepLayoutOrder();

    QPointer<QQuickItem> m_attachee;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_focusConnection;
    QPointer<QQuickItem> m_content;
    QMetaObject::Connection m_childrenConnection;
    bool m_enabled = false;
    bool m_orderQueued = false;
};

} // namespace tollis::app
