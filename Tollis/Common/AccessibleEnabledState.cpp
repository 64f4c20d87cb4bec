/*
 * Makes a Qt Quick item's accessible state follow its enabled property. Setting reported tries at
 * once to wrap Qt's accessible interface for the attached item and, if Qt has made none yet, tries
 * again from the event loop. The wrapper passes every query on to Qt's interface except state,
 * which it marks disabled and not focusable while the item is disabled. Once the wrapper is in
 * place, each enabledChanged on the item sends a state-change event for the disabled flag.
 */
#include "AccessibleEnabledState.h"

#include <QAccessible>
#include <QQuickItem>

namespace tollis::app {

namespace {

// Qt's interface of an item, with the item's `enabled` in its state. Qt's
// own interface stays registered under its id and is dropped with this one.
class EnabledAwareInterface final : public QAccessibleInterface
{
public:
    EnabledAwareInterface(QQuickItem *item, QAccessibleInterface *inner)
        : m_item(item)
        , m_inner(inner)
        , m_innerId(QAccessible::uniqueId(inner))
    {
    }
    ~EnabledAwareInterface() override { QAccessible::deleteAccessibleInterface(m_innerId); }

    // m_item is a QPointer, so the wrapper turns invalid once the item is destroyed.
    bool isValid() const override { return m_item && m_inner->isValid(); }
    QObject *object() const override { return m_item; }
    QWindow *window() const override { return m_inner->window(); }
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_inner->relations(match);
    }
    QAccessibleInterface *focusChild() const override { return m_inner->focusChild(); }
    QAccessibleInterface *childAt(int x, int y) const override { return m_inner->childAt(x, y); }
    QAccessibleInterface *parent() const override { return m_inner->parent(); }
    QAccessibleInterface *child(int index) const override { return m_inner->child(index); }
    int childCount() const override { return m_inner->childCount(); }
    int indexOfChild(const QAccessibleInterface *child) const override { return m_inner->indexOfChild(child); }
    QString text(QAccessible::Text t) const override { return m_inner->text(t); }
    void setText(QAccessible::Text t, const QString &text) override { m_inner->setText(t, text); }
    QRect rect() const override { return m_inner->rect(); }
    QAccessible::Role role() const override { return m_inner->role(); }
    QColor foregroundColor() const override { return m_inner->foregroundColor(); }
    QColor backgroundColor() const override { return m_inner->backgroundColor(); }
    void *interface_cast(QAccessible::InterfaceType type) override { return m_inner->interface_cast(type); }
    void virtual_hook(int id, void *data) override { m_inner->virtual_hook(id, data); }

    QAccessible::State state() const override
    {
        // Begins from Qt's state and only adds flags, so an enabled item reports exactly what Qt
        // reports.
        QAccessible::State state = m_inner->state();
        if (m_item && !m_item->isEnabled()) {
            state.disabled = true;
            state.focusable = false;
        }
        return state;
    }

private:
    QPointer<QQuickItem> m_item;
    QAccessibleInterface *m_inner;
    QAccessible::Id m_innerId;
};

} // namespace

AccessibleEnabledState::AccessibleEnabledState(QObject *parent)
    : QObject(parent)
    , m_item(qobject_cast<QQuickItem *>(parent))
{
    // Attached to an object that is not a QQuickItem, m_item is null and nothing is connected, so
    // reported changes nothing.
    if (m_item)
        connect(m_item, &QQuickItem::enabledChanged, this, &AccessibleEnabledState::announce);
}

AccessibleEnabledState *AccessibleEnabledState::qmlAttachedProperties(QObject *object)
{
    return new AccessibleEnabledState(object);
}

void AccessibleEnabledState::setReported(bool reported)
{
    // Setting the same value returns early: no signal and no further wrap attempt.
    if (m_reported == reported)
        return;
    m_reported = reported;
    Q_EMIT reportedChanged();
    wrap();
    // Qt makes an item's interface only once the item is accessible, which a
    // control may become after its properties are set.
    if (!m_wrapped)
        QMetaObject::invokeMethod(this, &AccessibleEnabledState::wrap, Qt::QueuedConnection);
}

void AccessibleEnabledState::wrap()
{
    // Repeat calls, such as the queued retry after an immediate success, return here, so the item
    // is wrapped at most once.
    if (m_wrapped || !m_reported || !m_item)
        return;
    QAccessibleInterface *inner = QAccessible::queryAccessibleInterface(m_item);
    if (!inner)
        return;
    // Registered after Qt's, the wrapper is what the item is looked up as.
    QAccessible::registerAccessibleInterface(new EnabledAwareInterface(m_item, inner));
    m_wrapped = true;
}

void AccessibleEnabledState::announce()
{
    if (!m_wrapped)
        return;
    // Only the disabled bit is set in the change mask; listeners read the new value back through
    // state().
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(m_item, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace tollis::app
