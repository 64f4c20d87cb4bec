/*
 * Paints a small left- or right-pointing chevron as one open stroked path, at a fixed size centred
 * in the item whatever the item's size. The setters repaint and emit their signal only when the
 * value actually changes.
 */
#include "ScheduleWidgetChevron.h"

#include <QPainter>
#include <QPainterPath>

namespace tollis::widget {

namespace {
// A symbol at 10 pixels: about 6 high and 3.5 wide, with a semibold stroke.
constexpr qreal chevronHeight = 6.5;
constexpr qreal chevronWidth = 3.6;
constexpr qreal strokeWidth = 1.6;
} // namespace

ScheduleWidgetChevron::ScheduleWidgetChevron(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ScheduleWidgetChevron::setPointsLeft(bool pointsLeft)
{
    // An equal value returns early, so a binding that writes the same value back causes no repaint
    // and no signal.
    if (m_pointsLeft == pointsLeft)
        return;
    m_pointsLeft = pointsLeft;
    update();
    Q_EMIT pointsLeftChanged();
}

void ScheduleWidgetChevron::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

void ScheduleWidgetChevron::paint(QPainter *painter)
{
    // For a 10×10 item pointing left, the centre is (5, 5), the tip sits at x 3.2, and the tail
    // ends sit at x 6.8, y 1.75 and y 8.25.
    const QPointF centre(width() / 2.0, height() / 2.0);
    const qreal tipX = m_pointsLeft ? centre.x() - chevronWidth / 2.0 : centre.x() + chevronWidth / 2.0;
    const qreal tailX = m_pointsLeft ? centre.x() + chevronWidth / 2.0 : centre.x() - chevronWidth / 2.0;
    QPainterPath path;
    path.moveTo(tailX, centre.y() - chevronHeight / 2.0);
    path.lineTo(tipX, centre.y());
    path.lineTo(tailX, centre.y() + chevronHeight / 2.0);

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawPath(path);
}

} // namespace tollis::widget
