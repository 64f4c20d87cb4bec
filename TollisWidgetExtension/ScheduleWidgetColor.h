#pragma once

#include <ReadableColor.h>

#include <QColor>

namespace tollis::widget {

// The widget's side of the shared contrast rule (meetings::ReadableColor),
// in the colours it draws with.

inline meetings::RgbColor rgbOf(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

// `text` in the shade that reads on the opaque `ground`: itself when it
// does, otherwise moved toward `target` (the widget's text colour) just as
// far as needed, keeping its hue.
inline QColor readableText(const QColor &text, const QColor &ground, const QColor &target)
{
    const meetings::RgbColor shade = meetings::ReadableColor::textOn(rgbOf(text), rgbOf(ground), rgbOf(target));
    return QColor::fromRgb(shade.red, shade.green, shade.blue);
}

} // namespace tollis::widget
