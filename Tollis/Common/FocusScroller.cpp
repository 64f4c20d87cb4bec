#include "FocusScroller.h"

#include <QQuickWindow>
#include <QtQml/qqml.h>

#include <algorithm>

namespace tollis::app {

namespace {

QQuickItem *contentItemOf(const QObject *object)
{
    return object ? object->property("contentItem").value<QQuickItem *>() : nullptr;
}

bool isFlickable(const QObject *object)
{
    return object && object->metaObject()->indexOfProperty("contentY") >= 0 && contentItemOf(object);
}

// How much of what lies beyond a control a scroll brings along with it, at
// most: a glimpse of the next row, which a list also makes at once, so that
// Tab and Shift+Tab find it.
constexpr qreal glimpse = 16;

// The new content position along one axis that shows [start, end] (content
// coordinates) in a view of `extent` now at `position`, within [low, high].
qreal scrolledTo(qreal position, qreal extent, qreal start, qreal end, qreal low, qreal high)
{
    const qreal margin = std::clamp((extent - (end - start)) / 2, 0.0, glimpse);
    qreal wanted = position;
    if (end > wanted + extent)
        wanted = end + margin - extent;
    if (start < wanted)
        wanted = start - margin;
    return std::clamp(wanted, low, std::max(low, high));
}

// A ListView or GridView: a Flickable whose content is laid out from a model.
bool isItemView(const QObject *object)
{
    return isFlickable(object) && object->metaObject()->indexOfProperty("currentIndex") >= 0;
}

FocusScroller *enabledScrollerOf(QObject *object)
{
    auto *scroller = qobject_cast<FocusScroller *>(qmlAttachedPropertiesObject<FocusScroller>(object, false));
    return scroller && scroller->isEnabled() ? scroller : nullptr;
}

} // namespace

FocusScroller::FocusScroller(QObject *attachee)
    : QObject(attachee)
    , m_attachee(qobject_cast<QQuickItem *>(attachee))
{
    if (m_attachee)
        connect(m_attachee, &QQuickItem::windowChanged, this, &FocusScroller::followWindow);
}

FocusScroller *FocusScroller::qmlAttachedProperties(QObject *object)
{
    return new FocusScroller(object);
}

void FocusScroller::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    followWindow();
    Q_EMIT enabledChanged();
}

QQuickItem *FocusScroller::flickable() const
{
    if (isFlickable(m_attachee))
        return m_attachee;
    QQuickItem *inner = contentItemOf(m_attachee);
    return isFlickable(inner) ? inner : nullptr;
}

bool FocusScroller::ensureVisible(QQuickItem *flickable, QQuickItem *item)
{
    QQuickItem *content = contentItemOf(flickable);
    if (!content || !item || !content->isAncestorOf(item))
        return false;
    const QRectF rect = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const auto number = [flickable](const char *name) { return flickable->property(name).toReal(); };

    // The view shows content from contentX/Y over its own size; the content
    // reaches from its origin less the leading margin to its size plus the
    // trailing one.
    const qreal x = number("contentX");
    const qreal y = number("contentY");
    const qreal newX = scrolledTo(x, flickable->width(), rect.left(), rect.right(), number("originX") - number("leftMargin"),
                                  number("originX") + number("contentWidth") + number("rightMargin") - flickable->width());
    const qreal newY = scrolledTo(y, flickable->height(), rect.top(), rect.bottom(), number("originY") - number("topMargin"),
                                  number("originY") + number("contentHeight") + number("bottomMargin") - flickable->height());
    if (newX == x && newY == y)
        return true;
    QMetaObject::invokeMethod(flickable, "cancelFlick");
    if (newX != x)
        flickable->setProperty("contentX", newX);
    if (newY != y)
        flickable->setProperty("contentY", newY);
    return true;
}

void FocusScroller::followWindow()
{
    followContent();
    QQuickWindow *window = m_enabled && m_attachee ? m_attachee->window() : nullptr;
    if (window == m_window)
        return;
    QObject::disconnect(m_focusConnection);
    m_window = window;
    if (m_window)
        m_focusConnection = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusScroller::onActiveFocusItemChanged);
}

void FocusScroller::onActiveFocusItemChanged()
{
    QQuickItem *view = flickable();
    QQuickItem *focused = m_window ? m_window->activeFocusItem() : nullptr;
    if (!view || !focused || !view->isAncestorOf(focused))
        return;
    // Inner scrollers first, so that this one sees where the item ends up.
    QList<QQuickItem *> inner;
    for (QQuickItem *level = focused->parentItem(); level && level != view && level != m_attachee; level = level->parentItem()) {
        if (FocusScroller *scroller = enabledScrollerOf(level)) {
            if (QQuickItem *innerView = scroller->flickable(); innerView && !inner.contains(innerView))
                inner.append(innerView);
        }
    }
    for (QQuickItem *innerView : std::as_const(inner))
        ensureVisible(innerView, focused);
    ensureVisible(view, focused);
    // Rows made by the scroll join the chain in their places before the next Tab.
    keepLayoutOrder();
}

void FocusScroller::followContent()
{
    QQuickItem *view = m_enabled ? flickable() : nullptr;
    QQuickItem *content = isItemView(view) ? contentItemOf(view) : nullptr;
    if (content == m_content)
        return;
    QObject::disconnect(m_childrenConnection);
    m_content = content;
    if (!m_content)
        return;
    // Rows are placed once made; order them after the view's own work.
    m_childrenConnection = connect(m_content, &QQuickItem::childrenChanged, this, [this] {
        if (m_orderQueued)
            return;
        m_orderQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_orderQueued = false;
                keepLayoutOrder();
            },
            Qt::QueuedConnection);
    });
    keepLayoutOrder();
}

void FocusScroller::keepLayoutOrder()
{
    QQuickItem *view = flickable();
    if (!m_content || !view || contentItemOf(view) != m_content)
        return;
    // Reading order: along the flow first (a horizontal list, a grid that
    // fills columns), else by rows.
    const bool acrossFirst = view->property("orientation").toInt() == Qt::Horizontal || view->property("flow").toInt() == 1;
    const auto before = [acrossFirst](const QQuickItem *a, const QQuickItem *b) {
        return acrossFirst ? std::pair(a->x(), a->y()) < std::pair(b->x(), b->y()) : std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    };
    const QList<QQuickItem *> children = m_content->childItems();
    QList<QQuickItem *> ordered = children;
    std::stable_sort(ordered.begin(), ordered.end(), before);
    if (ordered == children)
        return;
    for (qsizetype i = 1; i < ordered.size(); ++i)
        ordered.at(i)->stackAfter(ordered.at(i - 1));
}

} // namespace tollis::app
