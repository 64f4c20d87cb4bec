#pragma once

#include "HexColor.h"

namespace tollis::meetings {

// Text colours that read on their background, by WCAG 2's measure. Plain
// sRGB arithmetic with no GUI, so the application's screens and the widget
// pick their text shades by the same rule.
class ReadableColor
{
public:
    ReadableColor() = delete;

    // The contrast that text needs to be read: WCAG AA for normal text.
    static constexpr double minimumContrast = 4.5;

    // WCAG contrast ratio of two opaque colours, from 1 to 21.
    [[nodiscard]] static double contrastRatio(const RgbColor &first, const RgbColor &second);
    // `top` at `opacity` (0 to 1) laid over the opaque `under`.
    [[nodiscard]] static RgbColor over(const RgbColor &top, double opacity, const RgbColor &under);

    // The shade in which text meant to be `text` reads at `minimumRatio` on
    // `ground`: `text` itself when it already does, otherwise `text` moved
    // toward `target` (the palette's text colour) just as far as needed,
    // keeping its hue. When `target` cannot reach the ratio there, black or
    // white is the target, whichever stands further from `ground`.
    [[nodiscard]] static RgbColor textOn(const RgbColor &text, const RgbColor &ground, const RgbColor &target,
                                         double minimumRatio = minimumContrast);
};

} // namespace tollis::meetings
