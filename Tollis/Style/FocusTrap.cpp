#include "FocusTrap.h"

#include <algorithm>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace tollis::style {

namespace {

// More Tab stops than any window has; a bound for walks of the focus chain.
constexpr int maxChainSteps = 2000;

// The engaged traps (GUI thread only).
QList<const FocusTrap *> &engagedTraps()
{
    static QList<const FocusTrap *> traps;
    return traps;
}

// The popup an item belongs to (the child of the window's overlay layer that
// holds it), or null for the window's own scene.
const QQuickItem *layerOf(const QQuickItem *item)
{
    for (; item && item->parentItem(); item = item->parentItem()) {
        if (item->parentItem()->inherits("QQuickOverlay"))
            return item;
    }
    return nullptr;
}

Qt::FocusReason focusReasonOf(const QQuickItem *item)
{
    // Controls remember why they got the focus; a keyboard reason keeps the
    // focus ring when the focus comes back.
    const QVariant reason = item ? item->property("focusReason") : QVariant();
    return reason.isValid() ? static_cast<Qt::FocusReason>(reason.toInt()) : Qt::OtherFocusReason;
}

} // namespace

FocusTrap::FocusTrap(QObject *parent)
    : QObject(parent)
{
}

FocusTrap::~FocusTrap()
{
    if (isEngaged())
        release();
}

void FocusTrap::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    update();
}

void FocusTrap::setScope(QQuickItem *scope)
{
    if (m_scope == scope)
        return;
    if (m_scope)
        disconnect(m_scope, nullptr, this, nullptr);
    if (isEngaged())
        release();
    m_scope = scope;
    if (m_scope) {
        connect(m_scope, &QQuickItem::windowChanged, this, &FocusTrap::update);
        // A scope destroyed while open closes the trap.
        connect(m_scope, &QObject::destroyed, this, [this] {
            if (isEngaged())
                release();
        });
    }
    Q_EMIT scopeChanged();
    update();
}

void FocusTrap::setKeepsFocus(bool keepsFocus)
{
    if (m_keepsFocus == keepsFocus)
        return;
    m_keepsFocus = keepsFocus;
    if (isEngaged()) {
        if (m_keepsFocus) {
            QCoreApplication::instance()->installEventFilter(this);
            takeFocusInsideLater();
        } else {
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }
    Q_EMIT keepsFocusChanged();
}

void FocusTrap::setInitialFocus(QQuickItem *item)
{
    if (m_initialFocus == item)
        return;
    m_initialFocus = item;
    // Content made after the trap engaged (a loader's) takes the focus once
    // it is there, unless the user already went on inside.
    if (isEngaged() && isUsable(item) && !isInside(m_window->activeFocusItem())) {
        m_moving = true;
        item->forceActiveFocus(m_focusBeforeReason);
        m_moving = false;
        noteFocus();
    }
    Q_EMIT initialFocusChanged();
}

void FocusTrap::setFocusAfterClose(QQuickItem *item)
{
    if (m_focusAfterClose == item)
        return;
    m_focusAfterClose = item;
    Q_EMIT focusAfterCloseChanged();
}

void FocusTrap::setFallbackFocus(QQuickItem *item)
{
    if (m_fallbackFocus == item)
        return;
    m_fallbackFocus = item;
    Q_EMIT fallbackFocusChanged();
}

bool FocusTrap::isUsable(const QQuickItem *item)
{
    if (!item || !item->window() || !item->isVisible() || !item->isEnabled() || item->width() <= 0 || item->height() <= 0)
        return false;
    qreal opacity = 1;
    for (const QQuickItem *level = item; level; level = level->parentItem())
        opacity *= level->opacity();
    return opacity > 0;
}

QQuickItem *FocusTrap::nextTabStopInside(QQuickItem *scope, QQuickItem *from, bool forward)
{
    if (!scope || !from)
        return nullptr;
    QQuickItem *next = from;
    QQuickItem *first = nullptr;
    for (int i = 0; i < maxChainSteps; ++i) {
        next = next->nextItemInFocusChain(forward);
        if (!next || next == first)
            return nullptr;
        const bool inside = next == scope || scope->isAncestorOf(next);
        if (inside && next->activeFocusOnTab() && isUsable(next))
            return next;
        if (next == from)
            return nullptr;
        if (!first)
            first = next;
    }
    return nullptr;
}

bool FocusTrap::keepsFocusAt(const QQuickItem *item)
{
    if (!item)
        return false;
    return std::any_of(engagedTraps().cbegin(), engagedTraps().cend(), [item](const FocusTrap *trap) {
        return trap->m_keepsFocus && trap->isScopeShown() && trap->isInside(item);
    });
}

bool FocusTrap::isInside(const QQuickItem *item) const
{
    return item && m_scope && (item == m_scope || m_scope->isAncestorOf(item));
}

bool FocusTrap::isAboveScope(const QQuickItem *item) const
{
    const QQuickItem *layer = layerOf(item);
    return layer && layer != layerOf(m_scope);
}

bool FocusTrap::isScopeShown() const
{
    return m_scope && m_scope->window() == m_window && m_scope->isVisible();
}

void FocusTrap::update()
{
    // A scope taken out of its window (a loader unloading it) lets go as if
    // closed; a later destruction then has nothing to hand back.
    if (isEngaged() && (!m_active || !m_scope || m_scope->window() != m_window))
        release();
    if (!isEngaged() && m_active && m_scope && m_scope->window())
        engage(m_scope->window());
}

void FocusTrap::engage(QQuickWindow *window)
{
    m_window = window;
    engagedTraps().append(this);
    QQuickItem *current = window->activeFocusItem();
    const bool outside = current && !isInside(current) && current != window->contentItem();
    m_focusBefore = outside ? current : nullptr;
    m_focusBeforeReason = outside ? focusReasonOf(current) : Qt::OtherFocusReason;
    m_focusInside = isInside(current);
    m_lastInside = m_focusInside ? current : nullptr;
    m_focusConnection = connect(window, &QQuickWindow::activeFocusItemChanged, this, &FocusTrap::noteFocus);
    if (m_keepsFocus)
        QCoreApplication::instance()->installEventFilter(this);

    if (isUsable(m_initialFocus) && !m_focusInside) {
        m_moving = true;
        m_initialFocus->forceActiveFocus(m_focusBeforeReason);
        m_moving = false;
        noteFocus();
    } else if (m_keepsFocus && !m_focusInside) {
        takeFocusInsideLater();
    }
}

void FocusTrap::release()
{
    QObject::disconnect(m_focusConnection);
    QCoreApplication::instance()->removeEventFilter(this);
    const QPointer<QQuickWindow> window = m_window;
    m_window = nullptr;
    engagedTraps().removeAll(this);

    QQuickItem *current = window ? window->activeFocusItem() : nullptr;
    const bool hadFocus = m_focusInside || isInside(current);
    if (window && hadFocus) {
        QQuickItem *target = nullptr;
        for (QQuickItem *candidate : {m_focusAfterClose.data(), m_focusBefore.data()}) {
            if (candidate && candidate->window() == window && !isInside(candidate) && isUsable(candidate)) {
                target = candidate;
                break;
            }
        }
        if (!target && m_fallbackFocus && m_fallbackFocus->window() == window) {
            target = nextTabStopInside(m_fallbackFocus, m_fallbackFocus, true);
            if (target && isInside(target))
                target = nullptr;
            if (!target && isUsable(m_fallbackFocus) && !isInside(m_fallbackFocus))
                target = m_fallbackFocus;
        }
        if (target)
            target->forceActiveFocus(m_focusBeforeReason);
        else if (isInside(window->activeFocusItem()) && m_scope)
            // Nothing to go to: at least not a control that is going away.
            m_scope->setFocus(false);
    }
    m_focusBefore = nullptr;
    m_lastInside = nullptr;
    m_focusInside = false;
}

void FocusTrap::noteFocus()
{
    if (m_moving || !m_window)
        return;
    // Once the scope is leaving (a popup hides its item before the window
    // hands the focus on), what happens next is the closing, not the user.
    if (!isScopeShown())
        return;
    QQuickItem *current = m_window->activeFocusItem();
    if (!current)
        return;
    if (isInside(current)) {
        m_focusInside = true;
        m_lastInside = current;
        return;
    }
    // Dropped to an item around the scope (the focused control was disabled
    // or removed): still ours. A popup opened above keeps what it took.
    const bool dropped = current == m_window->contentItem() || current->isAncestorOf(m_scope);
    if (isAboveScope(current))
        return;
    if (!dropped)
        m_focusInside = false;
    if (m_keepsFocus)
        takeFocusInsideLater();
}

void FocusTrap::takeFocusInsideLater()
{
    // Not from inside a focus change: the window is still updating its chain.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isEngaged() || !m_keepsFocus || !isScopeShown())
                return;
            QQuickItem *current = m_window->activeFocusItem();
            if (isInside(current) || (current && isAboveScope(current)))
                return;
            QQuickItem *target = nullptr;
            if (isInside(m_lastInside) && isUsable(m_lastInside))
                target = m_lastInside;
            else if (isUsable(m_initialFocus))
                target = m_initialFocus;
            else
                target = nextTabStopInside(m_scope, m_scope, true);
            if (!target)
                target = m_scope;
            m_moving = true;
            target->forceActiveFocus(Qt::OtherFocusReason);
            m_moving = false;
            noteFocus();
        },
        Qt::QueuedConnection);
}

bool FocusTrap::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    auto *item = qobject_cast<QQuickItem *>(watched);
    if (!item || !isInside(item) || !isScopeShown())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        // The window's Escape shortcut (closing a sheet) waits until the
        // overlay has been dismissed.
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        key->accept();
        return true;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool backward = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return false;
    if (QQuickItem *next = nextTabStopInside(m_scope, item, !backward)) {
        m_moving = true;
        next->forceActiveFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        m_moving = false;
        noteFocus();
    }
    return true;
}

} // namespace tollis::style
