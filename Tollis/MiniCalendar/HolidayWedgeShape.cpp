#include "HolidayWedgeShape.h"

#include <algorithm>

namespace tollis::app {

double HolidayWedgeShape::wedgeAngle(int index, int count)
{
    return count == 0 ? 0.0 : double(index) / double(count) * 360.0;
}

QPainterPath HolidayWedgeShape::path(const QRectF &rect) const
{
    const QPointF centre = rect.center();
    const double radius = std::min(rect.width(), rect.height()) / 2.0;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath outline(centre);
    // QPainterPath measures counter-clockwise from 3 o'clock with y up on
    // screen; ours run clockwise from 12 o'clock, hence 90° − angle.
    outline.arcTo(circle, 90.0 - m_startAngle, -(m_endAngle - m_startAngle));
    outline.closeSubpath();
    return outline;
}

} // namespace tollis::app
