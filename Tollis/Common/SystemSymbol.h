#pragma once

#include <QObject>
#include <QQuickImageProvider>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace tollis::app {

// The application's icons, named after the symbol names the screens use
// ("calendar", "trash", "chevron.left", ...). A symbol shows the desktop icon
// theme's matching icon (freedesktop names, Adwaita where the desktop has no
// theme), else the application's own picture, else a neutral symbol, so every
// symbol shows on every desktop. Symbolic icons are monochrome: tint them
// with `icon.color` (controls) or `SymbolIcon.color`.
class SystemSymbol : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SystemSymbol(QObject *parent = nullptr);

    // The picture of `name`, as an address QML image sources accept
    // ("image://symbol/<name>"), served by the engine's symbol provider.
    [[nodiscard]] static QUrl url(const QString &name);

    Q_INVOKABLE [[nodiscard]] QUrl source(const QString &name) const { return url(name); }

    // The icon theme names tried for `name`, in order; empty when the theme
    // has no match and the application's own picture serves.
    [[nodiscard]] static QStringList themeNames(const QString &name);

    // The application's own picture of `name` (":/Tollis/icons/<name>.svg"),
    // or the neutral symbol's when it has none.
    [[nodiscard]] static QString fallbackFile(const QString &name);

    // The icon of `name` at `size` logical pixels: theme, own, neutral.
    [[nodiscard]] static QPixmap pixmap(const QString &name, const QSize &size, qreal devicePixelRatio = 1.0);

    // Registers the provider behind url() with `engine`, and makes sure an
    // icon theme is looked in when the desktop names none (a virtual
    // display, a bare window manager).
    static void install(QQmlEngine &engine);
};

// Serves "image://symbol/<name>" on the GUI thread.
class SymbolImageProvider : public QQuickImageProvider
{
public:
    SymbolImageProvider();
    QPixmap requestPixmap(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace tollis::app
