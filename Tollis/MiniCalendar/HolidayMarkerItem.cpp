#include "HolidayMarkerItem.h"

#include "HolidayWedgeShape.h"

#include <QPainter>

#include <algorithm>

namespace tollis::app {

HolidayMarkerItem::HolidayMarkerItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

HolidayMarkerItem::Marker HolidayMarkerItem::marker(bool isToday, qsizetype markCount)
{
    if (isToday)
        return Marker::today;
    if (markCount == 1)
        return Marker::disc;
    return markCount == 0 ? Marker::none : Marker::wedges;
}

void HolidayMarkerItem::setIsToday(bool isToday)
{
    if (m_isToday == isToday)
        return;
    m_isToday = isToday;
    Q_EMIT isTodayChanged();
    update();
}

void HolidayMarkerItem::setColors(const QVariantList &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    update();
}

void HolidayMarkerItem::setTodayColor(const QColor &color)
{
    if (m_todayColor == color)
        return;
    m_todayColor = color;
    Q_EMIT todayColorChanged();
    update();
}

void HolidayMarkerItem::paint(QPainter *painter)
{
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
    auto pale = [](const QVariant &value) {
        QColor color = value.value<QColor>();
        color.setAlphaF(float(markOpacity));
        return color;
    };
    switch (marker(m_isToday, m_colors.size())) {
    case Marker::none:
        return;
    case Marker::today:
        painter->setBrush(m_todayColor);
        painter->drawEllipse(square);
        return;
    case Marker::disc:
        painter->setBrush(pale(m_colors.first()));
        painter->drawEllipse(square);
        return;
    case Marker::wedges: {
        const int count = int(std::min<qsizetype>(m_colors.size(), maxWedges));
        for (int i = 0; i < count; ++i) {
            const HolidayWedgeShape wedge(HolidayWedgeShape::wedgeAngle(i, count), HolidayWedgeShape::wedgeAngle(i + 1, count));
            painter->fillPath(wedge.path(square), pale(m_colors.at(i)));
        }
        return;
    }
    }
}

} // namespace tollis::app
