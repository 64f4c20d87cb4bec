/*
 * Implements the shared colour helpers. Palette reads go through applicationPalette, and the
 * contrast arithmetic is delegated to meetings::ReadableColor by converting between QColor and
 * RgbColor in both directions. The instance filters the application's events and re-emits a
 * palette change as paletteChanged, which is the NOTIFY signal of every property, so QML rereads
 * all of them together.
 */
#include "Color.h"

#include <HexColor.h>
#include <ReadableColor.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace tollis::app {

namespace {

QPalette applicationPalette()
{
    // qobject_cast yields null both when no application exists and when it is only a
    // QCoreApplication; the default-constructed palette is used then.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette();
    return QPalette();
}

meetings::RgbColor rgbOf(const QColor &color)
{
    // toRgb first converts colours given in HSV, HSL or other specs into RGB channels; alpha is
    // dropped here and read separately by composited.
    const QColor rgb = color.toRgb();
    return {rgb.red(), rgb.green(), rgb.blue()};
}

QColor qColorOf(const meetings::RgbColor &rgb)
{
    return QColor::fromRgb(rgb.red, rgb.green, rgb.blue);
}

} // namespace

Color::Color(QObject *parent)
    : QObject(parent)
{
    // Without an application at construction no filter is installed, and this object then never
    // emits paletteChanged.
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
    // A window lightness below 0.5 counts as dark: lightness 0.2 picks the dark card, while 0.9
    // picks white.
    const bool dark = applicationPalette().color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
    return dark ? QColor(0x2C, 0x2C, 0x2E) : QColor(0xFF, 0xFF, 0xFF);
}

double Color::contrastRatio(const QColor &first, const QColor &second)
{
    return meetings::ReadableColor::contrastRatio(rgbOf(first), rgbOf(second));
}

QColor Color::composited(const QColor &color, const QColor &surface)
{
    return qColorOf(meetings::ReadableColor::over(rgbOf(color), color.toRgb().alphaF(), rgbOf(surface)));
}

QColor Color::windowBackground()
{
    return applicationPalette().color(QPalette::Active, QPalette::Window);
}

QColor Color::warningTextColor() const
{
    const QColor window = windowBackground();
    // The window colour is opaque, so it serves as both the background and the surface it would be
    // laid over.
    return readableText(systemRed(), window, window);
}

QColor Color::fillUnderWhite(const QColor &color)
{
    const QColor white(Qt::white);
    return readableText(color, white, white);
}

QColor Color::readableText(const QColor &color, const QColor &background, const QColor &surface, double minimumRatio)
{
    const QColor target = applicationPalette().color(QPalette::Active, QPalette::Text);
    // The background is composited over the surface first, so a translucent tint is judged by the
    // colour actually seen behind the text.
    return qColorOf(meetings::ReadableColor::textOn(rgbOf(color), rgbOf(composited(background, surface)), rgbOf(target),
                                                    minimumRatio));
}

bool Color::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT paletteChanged();
    return QObject::eventFilter(watched, event);
}

} // namespace tollis::app
