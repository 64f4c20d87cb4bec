#include "PopoverPlacementUtil.h"

#include <algorithm>

namespace tollis::app::PopoverPlacementUtil {

namespace {

// `value` kept within [low, high]; the low edge wins when the span is too
// small, so the popover's top-left corner stays on screen.
double keptWithin(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

QPointF position(const QRectF &anchor, const QSizeF &popup, const QSizeF &window)
{
    const double maxX = window.width() - margin - popup.width();
    const double maxY = window.height() - margin - popup.height();
    // Beside the anchor, level with its top.
    const double besideY = keptWithin(anchor.top(), margin, maxY);
    if (anchor.right() + gap <= maxX)
        return {anchor.right() + gap, besideY};
    if (anchor.left() - gap - popup.width() >= margin)
        return {anchor.left() - gap - popup.width(), besideY};
    // Under or over it, centred on it.
    const double centredX = keptWithin(anchor.center().x() - popup.width() / 2, margin, maxX);
    if (anchor.bottom() + gap <= maxY)
        return {centredX, anchor.bottom() + gap};
    if (anchor.top() - gap - popup.height() >= margin)
        return {centredX, anchor.top() - gap - popup.height()};
    return {centredX, keptWithin(anchor.top(), margin, maxY)};
}

} // namespace tollis::app::PopoverPlacementUtil
