#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The colours the screens share: colours written as six hexadecimal digits,
// the accent colour, the background behind fields and chips, and the card
// background of modal overlays. Everything is read from the application
// palette when asked, so it follows a change of light or dark appearance.
class Color : public QObject
{
    Q_OBJECT
    // QtQuick already names a type "Color".
    QML_NAMED_ELEMENT(AppColor)
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accentColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor adaptiveFieldBackground READ adaptiveFieldBackgroundColor NOTIFY paletteChanged)
    Q_PROPERTY(QColor modalBackground READ modalBackgroundColor NOTIFY paletteChanged)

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

    Q_INVOKABLE [[nodiscard]] QColor hex(const QString &text) const { return fromHex(text); }

    [[nodiscard]] QColor accentColor() const { return accent(); }
    [[nodiscard]] QColor adaptiveFieldBackgroundColor() const { return adaptiveFieldBackground(); }
    [[nodiscard]] QColor modalBackgroundColor() const { return modalBackground(); }

Q_SIGNALS:
    void paletteChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tollis::app
