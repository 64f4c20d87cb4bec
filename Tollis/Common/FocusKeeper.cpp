#include "FocusKeeper.h"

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
    return isInside(focused) && !takesTab(focused) && !isTextInput(focused);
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
    if (focused && focused != m_container && isInside(focused) && (takesTab(focused) || isTextInput(focused))) {
        m_held = focused;
        m_hasHeld = true;
        m_heldRect = focused->mapRectToScene(focused->boundingRect());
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

void FocusKeeper::recover()
{
    if (!m_container)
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
