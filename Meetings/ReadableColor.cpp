#include "ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace tollis::meetings {

namespace {

double linearChannel(int value)
{
    const double channel = value / 255.0;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// WCAG relative luminance, from 0 (black) to 1 (white).
double relativeLuminance(const RgbColor &color)
{
    return 0.2126 * linearChannel(color.red) + 0.7152 * linearChannel(color.green) + 0.0722 * linearChannel(color.blue);
}

// `from` moved a fraction `t` of the way to `to`, channel by channel, in the
// 8 bits a drawn channel has (so a ratio worked out here is the one on
// screen). Each channel moves one way as `t` grows, rounding too.
RgbColor mixed(const RgbColor &from, const RgbColor &to, double t)
{
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return {channel(from.red, to.red), channel(from.green, to.green), channel(from.blue, to.blue)};
}

} // namespace

double ReadableColor::contrastRatio(const RgbColor &first, const RgbColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

RgbColor ReadableColor::over(const RgbColor &top, double opacity, const RgbColor &under)
{
    return mixed(under, top, std::clamp(opacity, 0.0, 1.0));
}

RgbColor ReadableColor::textOn(const RgbColor &text, const RgbColor &ground, const RgbColor &target, double minimumRatio)
{
    if (contrastRatio(text, ground) >= minimumRatio)
        return text;

    RgbColor towards = target;
    if (contrastRatio(towards, ground) < minimumRatio) {
        const RgbColor black{0, 0, 0};
        const RgbColor white{255, 255, 255};
        towards = contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
    }
    // Moving toward the target, the luminance only moves one way: the first
    // shade that lies on the target's side of the ground and reads there
    // starts a run that lasts to the target, so halving finds it.
    const double groundLuminance = relativeLuminance(ground);
    const bool targetDarker = relativeLuminance(towards) < groundLuminance;
    const auto reads = [&](double t) {
        const RgbColor shade = mixed(text, towards, t);
        const bool onTargetSide = (relativeLuminance(shade) < groundLuminance) == targetDarker;
        return onTargetSide && contrastRatio(shade, ground) >= minimumRatio;
    };
    if (!reads(1))
        return towards;
    double low = 0;
    double high = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        (reads(middle) ? high : low) = middle;
    }
    return mixed(text, towards, high);
}

} // namespace tollis::meetings
