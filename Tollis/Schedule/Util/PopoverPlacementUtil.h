#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where a popover goes beside the item it belongs to: to its right when it
// fits, else to its left, else below or above it, else over it; always
// inside the window, `margin` from its edges where the window allows.
namespace tollis::app::PopoverPlacementUtil {

inline constexpr double gap = 8;
inline constexpr double margin = 8;

// `anchor` and the result in window coordinates; `popup` is the popover's
// size and `window` the window's.
[[nodiscard]] QPointF position(const QRectF &anchor, const QSizeF &popup, const QSizeF &window);

} // namespace tollis::app::PopoverPlacementUtil
