/*
 * Attaches to a QML item and filters its key events. With returnClicks on, Return and Enter
 * presses and releases are re-sent to the item as Space. With tabLeaves on, Tab and Shift+Tab move
 * focus along the focus chain, and Ctrl+Tab re-sends a plain Tab. The Return rewrite is tried
 * first. m_returnHeld ties a release to the press that became Space, and m_typingTab lets the
 * re-sent Tab pass the filter.
 */
#include "ControlKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace tollis::style {

namespace {

bool isReturn(const QKeyEvent *event)
{
    // The keypad's Enter carries the keypad modifier; any other modifier
    // means a shortcut, not an activation.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

} // namespace

ControlKeys::ControlKeys(QObject *attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem *>(attachee))
{
    // If the attachee is not a QQuickItem, no filter is installed and both properties have no
    // effect.
    if (m_item)
        m_item->installEventFilter(this);
}

ControlKeys *ControlKeys::qmlAttachedProperties(QObject *object)
{
    return new ControlKeys(object);
}

void ControlKeys::setReturnClicks(bool enabled)
{
    if (m_returnClicks == enabled)
        return;
    m_returnClicks = enabled;
    Q_EMIT returnClicksChanged();
}

void ControlKeys::setTabLeaves(bool enabled)
{
    if (m_tabLeaves == enabled)
        return;
    m_tabLeaves = enabled;
    Q_EMIT tabLeavesChanged();
}

bool ControlKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Only key events on the item itself are examined; all other events pass untouched.
    if (watched != m_item || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (m_returnClicks && forwardReturnAsSpace(key))
        return true;
    // Tab handling acts on presses only, so Tab releases reach the item as usual.
    if (m_tabLeaves && event->type() == QEvent::KeyPress && moveFocusOnTab(key))
        return true;
    return false;
}

bool ControlKeys::forwardReturnAsSpace(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    // A release follows only the press that became a Space press.
    if (press ? !isReturn(event) : !m_returnHeld)
        return false;
    QKeyEvent space(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), event->isAutoRepeat(), event->count());
    space.setTimestamp(event->timestamp());
    // Starting unaccepted lets isAccepted afterwards report whether the item handled the Space
    // press.
    space.setAccepted(false);
    QCoreApplication::sendEvent(m_item, &space);
    // Auto-repeat presses keep m_returnHeld set. Only a real release clears it.
    if (press)
        m_returnHeld = space.isAccepted();
    else if (!event->isAutoRepeat())
        m_returnHeld = false;
    // If the item ignored the Space press, the original Return press goes on to the item's own
    // handlers.
    if (press && !space.isAccepted())
        return false;
    event->accept();
    return true;
}

bool ControlKeys::moveFocusOnTab(QKeyEvent *event)
{
    if (m_typingTab || (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab))
        return false;
    if (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() != Qt::Key_Tab || (event->modifiers() & Qt::ShiftModifier))
            return false;
        // Ctrl+Tab types the tab that Tab no longer does.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        // The flag makes the filter pass this synthetic Tab instead of catching it again and
        // recursing.
        m_typingTab = true;
        QCoreApplication::sendEvent(m_item, &tab);
        m_typingTab = false;
        event->accept();
        return true;
    }
    const bool forward = event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
    QQuickItem *next = m_item->nextItemInFocusChain(forward);
    // With no other item in the chain, focus stays put, but the Tab is still consumed, so no tab
    // is typed.
    if (next && next != m_item)
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    event->accept();
    return true;
}

} // namespace tollis::style
