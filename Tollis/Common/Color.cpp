#include "Color.h"

#include <HexColor.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <cmath>

namespace tollis::app {

namespace {

QPalette applicationPalette()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette();
    return QPalette();
}

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// `from` moved a fraction `t` of the way to `to`, channel by channel, in
// the 8 bits a channel that is drawn has (so a ratio worked out here is the
// one on screen). Each channel moves one way as `t` grows, rounding too.
QColor mixed(const QColor &from, const QColor &to, double t)
{
    const auto channel = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgb(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

QColor opaque(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QColor::fromRgb(rgb.red(), rgb.green(), rgb.blue());
}

} // namespace

Color::Color(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

std::optional<QColor> Color::parseHex(const QString &text)
{
    const std::optional<meetings::RgbColor> rgb = meetings::HexColor::parse(text);
    if (!rgb)
        return std::nullopt;
    return QColor::fromRgb(rgb->red, rgb->green, rgb->blue);
}

QColor Color::fromHex(const QString &text)
{
    return parseHex(text).value_or(accent());
}

QColor Color::accent()
{
    return applicationPalette().color(QPalette::Active, QPalette::Highlight);
}

QColor Color::adaptiveFieldBackground()
{
    return applicationPalette().color(QPalette::Active, QPalette::Base);
}

QColor Color::modalBackground()
{
    const bool dark = applicationPalette().color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
    return dark ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xFF, 0xFF, 0xFF);
}

double Color::relativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF())
           + 0.0722 * linearChannel(rgb.blueF());
}

double Color::contrastRatio(const QColor &first, const QColor &second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor Color::composited(const QColor &color, const QColor &surface)
{
    const QColor top = color.toRgb();
    return mixed(opaque(surface), opaque(top), top.alphaF());
}

QColor Color::windowBackground()
{
    return applicationPalette().color(QPalette::Active, QPalette::Window);
}

QColor Color::readableText(const QColor &color, const QColor &background)
{
    return readableText(color, background, windowBackground());
}

QColor Color::readableText(const QColor &color, const QColor &background, const QColor &surface, double minimumRatio)
{
    const QColor text = opaque(color);
    const QColor ground = composited(background, surface);
    if (contrastRatio(text, ground) >= minimumRatio)
        return text;

    QColor target = opaque(applicationPalette().color(QPalette::Active, QPalette::Text));
    if (contrastRatio(target, ground) < minimumRatio) {
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        target = contrastRatio(black, ground) >= contrastRatio(white, ground) ? black : white;
    }
    // Moving toward the target, the luminance only moves one way: the first
    // shade that lies on the target's side of the background and reads
    // there starts a run that lasts to the target, so halving finds it.
    const double groundLuminance = relativeLuminance(ground);
    const bool targetDarker = relativeLuminance(target) < groundLuminance;
    const auto reads = [&](double t) {
        const QColor shade = mixed(text, target, t);
        const bool onTargetSide = (relativeLuminance(shade) < groundLuminance) == targetDarker;
        return onTargetSide && contrastRatio(shade, ground) >= minimumRatio;
    };
    if (!reads(1))
        return target;
    double low = 0;
    double high = 1;
    for (int step = 0; step < 24; ++step) {
        const double middle = (low + high) / 2;
        (reads(middle) ? high : low) = middle;
    }
    return mixed(text, target, high);
}

bool Color::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT paletteChanged();
    return QObject::eventFilter(watched, event);
}

} // namespace tollis::app
