#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tollis::meetings {

// A colour as its components in its own colour space, alpha last (three or
// four for RGB(A), two for grey and alpha), or no component list at all.
struct ColorComponents
{
    std::optional<QList<double>> components;
};

// Writes a colour as "#RRGGBB" text.
class CGColorHexUtil
{
public:
    CGColorHexUtil() = delete;

    // The first three components times 255, truncated toward zero and
    // written "%02X" each (no clamping: 1.2 gives "132", -0.1 "FFFFFFE7").
    // Fewer than three components, or one that is not a finite number or
    // whose product does not fit a 64-bit integer, give the default colour.
    [[nodiscard]] static QString hexString(const ColorComponents &from);
};

} // namespace tollis::meetings
