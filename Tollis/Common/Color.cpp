#include "Color.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace tollis::app {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Reads `digits` as one unsigned base-16 number; nothing when any character
// is not a hexadecimal digit (or there are none).
std::optional<quint32> readHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return std::nullopt;
        value = value * 16 + quint32(d);
    }
    return value;
}

QPalette applicationPalette()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette();
    return QPalette();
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
    QString cleaned = text.trimmed();
    cleaned.remove(u'#');
    if (cleaned.size() != 6)
        return std::nullopt;

    // An unsigned number in base 16: a leading "+" is allowed, a leading "-"
    // only for zero; nothing else (no "0x", no inner blanks).
    std::optional<quint32> value;
    if (cleaned.front() == u'+') {
        value = readHex(QStringView(cleaned).mid(1));
    } else if (cleaned.front() == u'-') {
        value = readHex(QStringView(cleaned).mid(1));
        if (value && *value != 0)
            value.reset();
    } else {
        value = readHex(cleaned);
    }
    if (!value)
        return std::nullopt;

    const quint32 v = *value;
    return QColor::fromRgb(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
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

bool Color::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        Q_EMIT paletteChanged();
    return QObject::eventFilter(watched, event);
}

} // namespace tollis::app
