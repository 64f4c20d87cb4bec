#pragma once

#include <QString>

#include <optional>

namespace tollis::meetings {

// An opaque colour as its three 8-bit sRGB components.
struct RgbColor
{
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const RgbColor &, const RgbColor &) = default;
};

// Reads colours written as six hexadecimal digits ("#5CC2C6"), the form
// meeting colours and calendar colours are kept in. The application and the
// widget both draw with it and choose their own fallback colour; this part
// needs no GUI, so both can link it.
class HexColor
{
public:
    HexColor() = delete;

    // Trims white space and line breaks at both ends, removes every "#"
    // wherever it stands, and reads the remaining six characters as one
    // unsigned base-16 number (digits in either case, optionally after one
    // "+"; no "0x", no inner blanks): red is bits 16-23, green 8-15, blue
    // 0-7. Nothing for any other text.
    [[nodiscard]] static std::optional<RgbColor> parse(const QString &text);
};

} // namespace tollis::meetings
