#pragma once

#include <QPainterPath>
#include <QRectF>

namespace tollis::app {

// One slice of a day's holiday pie. Angles in degrees, 0 at 12 o'clock,
// growing clockwise on screen (y points down).
class HolidayWedgeShape
{
public:
    HolidayWedgeShape(double startAngle, double endAngle)
        : m_startAngle(startAngle)
        , m_endAngle(endAngle)
    {
    }

    // The angle where wedge `index` of `count` begins: index ÷ count × 360°.
    [[nodiscard]] static double wedgeAngle(int index, int count);

    // The closed outline in `rect`: centre, arc on the inscribed circle from
    // startAngle to endAngle clockwise, back to the centre.
    [[nodiscard]] QPainterPath path(const QRectF &rect) const;

private:
    double m_startAngle = 0;
    double m_endAngle = 0;
};

} // namespace tollis::app
