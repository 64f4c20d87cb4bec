#include "FocusKeeper.h"

#include <FocusTrap.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tollis::app {

namespace {

// Whether Tab can land on `item` now: it takes Tab focus, is shown, enabled
// and has a size.
bool takesTab(const QQuickItem *item)
{
    return item && item->activeFocusOnTab() && item->isVisible() && item->isEnabled() && item->width() > 0
        && item->height() > 0;
}

bool isTextInput(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// Keys typed now reach `item`: a control Tab lands on, or a shown, enabled
// text field.
bool takesKeys(const QQuickItem *item)
{
    return takesTab(item) || (isTextInput(item) && item->isVisible() && item->isEnabled());
}

// Inside every clipping item between `item` and `top`: a list's rows kept
// beyond its edge are not where a user can see them.
bool isUnclipped(const QQuickItem *item, const QQuickItem *top)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (const QQuickItem *at = item->parentItem(); at && at != top; at = at->parentItem()) {
        if (at->clip() && !at->mapRectToScene(at->boundingRect()).contains(centre))
            return false;
    }
    return true;
}

void collect(QQuickItem *item, QList<QQuickItem *> &found)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        if (takesTab(child))
            found.append(child);
        collect(child, found);
    }
}

} // namespace

FocusKeeper::FocusKeeper(QObject *parent)
    : QObject(parent)
{
}

void FocusKeeper::setContainer(QQuickItem *container)
{
    if (m_container == container)
        return;
    if (m_container)
        disconnect(m_windowConnection);
    m_container = container;
    if (m_container)
        m_windowConnection = connect(m_container, &QQuickItem::windowChanged, this, &FocusKeeper::watchWindow);
    watchWindow();
    Q_EMIT containerChanged();
}

void FocusKeeper::setPreferred(QQuickItem *preferred)
{
    if (m_preferred == preferred)
        return;
    m_preferred = preferred;
    Q_EMIT preferredChanged();
}

void FocusKeeper::watchWindow()
{
    QQuickWindow *window = m_container ? m_container->window() : nullptr;
    if (window == m_window)
        return;
    disconnect(m_focusConnection);
    m_window = window;
    if (m_window)
        m_focusConnection = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusKeeper::focusMoved);
}

bool FocusKeeper::isInside(const QQuickItem *item) const
{
    return item && m_container && (item == m_container || m_container->isAncestorOf(item));
}

bool FocusKeeper::heldIsLost() const
{
    return !m_held || !m_held->window() || !m_held->isVisible() || !m_held->isEnabled() || !isInside(m_held);
}

bool FocusKeeper::fellFromHeld(QQuickItem *focused) const
{
    if (!m_hasHeld || !isStranded(focused))
        return false;
    // Gone, hidden or disabled; or still there, but the focus fell back from
    // it to a scope around it (a list dropping the row it removes).
    return heldIsLost() || (focused && m_held && focused->isAncestorOf(m_held));
}

// The focus sits where no key does anything: on nothing, on the container
// or what holds it, or on a scope inside it that is no control (a list that
// lost its row, a row a list made current).
bool FocusKeeper::isStranded(QQuickItem *focused) const
{
    if (!focused || focused == m_container || focused->isAncestorOf(m_container))
        return true;
    return isInside(focused) && !takesKeys(focused);
}

void FocusKeeper::hold(QQuickItem *focused)
{
    if (focused != m_held) {
        disconnect(m_heldShownConnection);
        disconnect(m_heldOnConnection);
        m_heldShownConnection = connect(focused, &QQuickItem::visibleChanged, this, &FocusKeeper::focusMoved);
        m_heldOnConnection = connect(focused, &QQuickItem::enabledChanged, this, &FocusKeeper::focusMoved);
    }
    m_held = focused;
    m_hasHeld = true;
    m_heldRect = focused->mapRectToScene(focused->boundingRect());
}

void FocusKeeper::focusMoved()
{
    // Looked at once the change that moved it has settled (a list laid out,
    // a replacement made), and never while items are being torn down.
    if (m_settleQueued)
        return;
    m_settleQueued = true;
    QTimer::singleShot(0, this, &FocusKeeper::settle);
}

void FocusKeeper::settle()
{
    m_settleQueued = false;
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    // A modal overlay (a confirmation whose buttons wait while its action
    // runs) keeps the keyboard itself and places it when it closes: taken
    // behind it, the keyboard would visit the screen and could stay there.
    if (style::FocusTrap::keepsFocusAt(focused))
        return;
    if (focused && focused != m_container && isInside(focused) && takesKeys(focused)) {
        hold(focused);
        return;
    }
    if (m_held && m_held->window() && isInside(m_held))
        m_heldRect = m_held->mapRectToScene(m_held->boundingRect());
    if (fellFromHeld(focused))
        recover();
}

QList<QQuickItem *> FocusKeeper::reachableControls() const
{
    QList<QQuickItem *> found;
    if (m_container && m_container->isVisible())
        collect(m_container, found);
    found.removeIf([this](const QQuickItem *item) { return !isUnclipped(item, m_container); });
    return found;
}

// The preferred control, when it is shown, on and inside: a control that
// takes Tab, or a view that places the keyboard itself with takeFocus().
bool FocusKeeper::focusPreferred()
{
    QQuickItem *preferred = m_preferred;
    if (!preferred || preferred == m_held || !isInside(preferred) || !m_container->isVisible())
        return false;
    const bool placesItself = preferred->metaObject()->indexOfMethod("takeFocus()") >= 0;
    if (placesItself) {
        if (!preferred->isVisible() || !preferred->isEnabled())
            return false;
        return QMetaObject::invokeMethod(preferred, "takeFocus");
    }
    if (!takesTab(preferred))
        return false;
    // With the keyboard's reason, so the control shows its focus ring.
    preferred->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

void FocusKeeper::recover()
{
    if (!m_container || focusPreferred())
        return;
    // Never back to the control just lost, which may linger a moment.
    QList<QQuickItem *> controls = reachableControls();
    controls.removeIf([this](const QQuickItem *item) {
        return m_held && (item == m_held || item->isAncestorOf(m_held) || m_held->isAncestorOf(item));
    });
    if (controls.isEmpty())
        return;

    // Reading order: lines from the top (items whose centres lie within half
    // the lost control's height share a line), left to right on a line. The
    // first control on the lost control's line or below it is the one that
    // took its place (the next row moved up), else the last one above.
    const qreal lineTolerance = std::max<qreal>(m_heldRect.height() / 2, 4);
    const auto centreOf = [](const QQuickItem *item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    };
    const auto before = [&](QPointF a, QPointF b) {
        return qAbs(a.y() - b.y()) <= lineTolerance ? a.x() < b.x() : a.y() < b.y();
    };
    const qreal lostLine = m_heldRect.center().y();
    QQuickItem *next = nullptr;
    QQuickItem *last = nullptr;
    for (QQuickItem *control : controls) {
        const QPointF at = centreOf(control);
        if (at.y() >= lostLine - lineTolerance) {
            if (!next || before(at, centreOf(next)))
                next = control;
        } else if (!last || before(centreOf(last), at)) {
            last = control;
        }
    }
    if (QQuickItem *target = next ? next : last)
        target->forceActiveFocus(Qt::TabFocusReason);
}

} // namespace tollis::app
