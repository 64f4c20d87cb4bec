/*
 * Paints the marker behind a mini-calendar day's number and picks the number's colour from the
 * same decision. `marker` sorts a day into a class: today first, then by zero, one or more mark
 * colours. `paint` draws by that class, and `digitBackgrounds` lists the colours the number can
 * stand on for the same class; `readableDigitColor` turns that list into white or black. Every
 * property feeds `digitColor`, so each setter emits digitColorChanged along with its own signal.
 * All setters but setBackdrop also repaint, because the backdrop itself is never drawn.
 */
#include "HolidayMarkerItem.h"

#include "Color.h"
#include "HolidayWedgeShape.h"

#include <QPainter>

#include <algorithm>

namespace tollis::app {

HolidayMarkerItem::HolidayMarkerItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

// Today wins over any marks; for example, today with three colours gives today. Otherwise no
// colours give none, one gives disc and two or more give wedges.
HolidayMarkerItem::Marker HolidayMarkerItem::marker(bool isToday, qsizetype markCount)
{
    if (isToday)
        return Marker::today;
    if (markCount == 1)
        return Marker::disc;
    return markCount == 0 ? Marker::none : Marker::wedges;
}

namespace {

QColor pale(const QVariant &value)
{
    QColor color = value.value<QColor>();
    color.setAlphaF(float(HolidayMarkerItem::markOpacity));
    return color;
}

} // namespace

QList<QColor> HolidayMarkerItem::digitBackgrounds(bool isToday, const QVariantList &colors, const QColor &backdrop,
                                                  const QColor &todayColor)
{
    // With no marks the number stands on the backdrop. On today it stands on the today colour
    // composited over the backdrop.
    switch (marker(isToday, colors.size())) {
    case Marker::none:
        return {backdrop};
    case Marker::today:
        return {Color::composited(todayColor, backdrop)};
    case Marker::disc:
    case Marker::wedges:
        break;
    }
    // The number sits where all the wedges meet.
    QList<QColor> backgrounds;
    // Colours past maxWedges are never painted, so they are not listed. A disc gives a list of
    // exactly one colour.
    for (qsizetype i = 0; i < std::min<qsizetype>(colors.size(), maxWedges); ++i)
        backgrounds.append(Color::composited(pale(colors.at(i)), backdrop));
    return backgrounds;
}

QColor HolidayMarkerItem::readableDigitColor(const QList<QColor> &backgrounds)
{
    // Every list digitBackgrounds returns has at least one colour; an empty list would give white.
    const bool whiteReads = std::all_of(backgrounds.cbegin(), backgrounds.cend(), [](const QColor &background) {
        return Color::contrastRatio(Qt::white, background) >= Color::readableContrast;
    });
    return whiteReads ? QColor(Qt::white) : QColor(Qt::black);
}

QColor HolidayMarkerItem::digitColor() const
{
    return readableDigitColor(digitBackgrounds(m_isToday, m_colors, m_backdrop, m_todayColor));
}

void HolidayMarkerItem::setIsToday(bool isToday)
{
    if (m_isToday == isToday)
        return;
    m_isToday = isToday;
    Q_EMIT isTodayChanged();
    Q_EMIT digitColorChanged();
    update();
}

void HolidayMarkerItem::setColors(const QVariantList &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    Q_EMIT digitColorChanged();
    update();
}

void HolidayMarkerItem::setTodayColor(const QColor &color)
{
    if (m_todayColor == color)
        return;
    m_todayColor = color;
    Q_EMIT todayColorChanged();
    Q_EMIT digitColorChanged();
    update();
}

void HolidayMarkerItem::setBackdrop(const QColor &color)
{
    if (m_backdrop == color)
        return;
    m_backdrop = color;
    Q_EMIT backdropChanged();
    // No repaint, because the backdrop is not drawn; only the digit colour depends on it.
    Q_EMIT digitColorChanged();
}

void HolidayMarkerItem::paint(QPainter *painter)
{
    // Centred square on the shorter side, so the circle stays round; a 30×20 item gets a 20×20
    // square at x = 5.
    const double side = std::min(width(), height());
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing);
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
        // For example, six colours give four wedges, each from wedgeAngle(i, 4) to wedgeAngle(i +
        // 1, 4).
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
