#pragma once

#include <ReadableColor.h>

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The colours the screens share: colours written as six hexadecimal digits,
// the accent colour, the background behind fields and chips, the card
// background of modal overlays, the rule that picks a readable shade for
// text in a colour of its own (a meeting's, a tag's) on a tint of it, and
// the same rule for fills that carry white text.
// Everything is read from the application palette when asked, so it
// follows a change of light or dark appearance.
class Color : public QObject
{
    Q_OBJECT
    // QtQuick already names a type "Color".
    QML_NAMED_ELEMENT(AppColor)
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accentColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor adaptiveFieldBackground READ adaptiveFieldBackgroundColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor modalBackground READ modalBackgroundColor NOTIFY paletteChanged)
    // Error and warning texts: the system red in a shade that reads on the
    // window colour.
    Q_PROPERTY(QColor warningText READ warningTextColor NOTIFY paletteChanged)
    // Fills under white text (filled buttons, today's badge, initials, a
    // selected row, the current-time label): the accent and the system red
    // in the shade in which white reads on them.
    Q_PROPERTY(QColor accentFill READ accentFillColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor redFill READ redFillColor NOTIFY paletteChanged)

public:
    explicit Color(QObject *parent = nullptr);

    // Six hexadecimal digits (read by meetings::HexColor: white space
    // trimmed, every "#" removed) as an opaque sRGB colour; any other text
    // gives the accent colour. Never fails.
    [[nodiscard]] static QColor fromHex(const QString &text);

    // The same reading without the fallback: nothing when the text is not a
    // colour.
    [[nodiscard]] static std::optional<QColor> parseHex(const QString &text);

    [[nodiscard]] static QColor accent();
    // The control-background colour of the palette (behind text fields,
    // chips and cards).
    [[nodiscard]] static QColor adaptiveFieldBackground();
    // The card colour of modal overlays ("ModalBackgroundColor"): a light
    // and a dark value, chosen by the window colour's lightness.
    [[nodiscard]] static QColor modalBackground();

    // The contrast that text needs to be read: WCAG AA for normal text.
    static constexpr double readableContrast = meetings::ReadableColor::minimumContrast;

    // WCAG contrast ratio of two opaque colours, from 1 to 21.
    [[nodiscard]] static double contrastRatio(const QColor &first, const QColor &second);
    // `color`, with its own alpha, laid over the opaque `surface`.
    [[nodiscard]] static QColor composited(const QColor &color, const QColor &surface);

    // The shade in which text meant to be `color` reads at `minimumRatio`
    // on `background` (translucent backgrounds are laid over `surface`
    // first): `color` itself when it already does, otherwise `color` moved
    // toward the palette's text colour (dark in a light palette, light in a
    // dark one) just as far as needed, keeping its hue. When the palette's
    // text colour cannot reach the ratio there, black or white is the
    // target, whichever stands further from the background. Always opaque.
    [[nodiscard]] static QColor readableText(const QColor &color, const QColor &background, const QColor &surface,
                                             double minimumRatio = readableContrast);

    // The shade of `color` that white text reads on: the readableText rule
    // with white as the ground, so `color` itself when white already reads,
    // otherwise `color` darkened just as far as needed, keeping its hue, in
    // either palette (a palette's light text cannot help white read).
    // Darkening the fill keeps the white label that filled buttons have.
    [[nodiscard]] static QColor fillUnderWhite(const QColor &color);

    // The system red of destructive actions and errors.
    [[nodiscard]] static QColor systemRed() { return QColor(0xFF, 0x3B, 0x30); }

    // The palette's window colour: what screens draw their cards on.
    [[nodiscard]] static QColor windowBackground();

    Q_INVOKABLE [[nodiscard]] QColor hex(const QString &text) const { return fromHex(text); }
    Q_INVOKABLE [[nodiscard]] QColor readableTextOn(const QColor &color, const QColor &background,
                                                    const QColor &surface) const
    {
        return readableText(color, background, surface);
    }
    Q_INVOKABLE [[nodiscard]] QColor fillUnderWhiteOf(const QColor &color) const { return fillUnderWhite(color); }

    [[nodiscard]] QColor accentColor() const { return accent(); }
    [[nodiscard]] QColor adaptiveFieldBackgroundColor() const { return adaptiveFieldBackground(); }
    [[nodiscard]] QColor modalBackgroundColor() const { return modalBackground(); }
    [[nodiscard]] QColor warningTextColor() const;
    [[nodiscard]] QColor accentFillColor() const { return fillUnderWhite(accent()); }
    [[nodiscard]] QColor redFillColor() const { return fillUnderWhite(systemRed()); }

Q_SIGNALS:
    void paletteChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tollis::app
