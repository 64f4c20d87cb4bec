/*
 * Turns symbol names into pictures for QML and for code that wants a pixmap. A name must first
 * pass a plain-character check. A plain name is then looked up in a fixed table of theme icon
 * names, which are tried in order against the current icon theme. When none is found, the bundled
 * SVG of that name is used, or else the neutral question-mark SVG. pixmap() draws the chosen icon
 * at device size and pads any size mismatch onto a transparent square. install() must run before
 * QML loads url() addresses: it picks Adwaita when the desktop names no theme and registers the
 * provider that serves them.
 */
#include "SystemSymbol.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QQmlEngine>
#include <QRegularExpression>

namespace tollis::app {

namespace {

// Resource prefix; fallbackFile appends the name and ".svg" to it, so a bundled picture must be
// stored under exactly the symbol's name.
const QString iconFolder = QStringLiteral(":/Tollis/icons/");
// Used twice: url() puts it in place of a name that fails the plain check, and fallbackFile
// returns its SVG without checking that the file exists.
const QString neutralSymbol = QStringLiteral("questionmark.square");

// Symbol name → freedesktop icon names, best first. Symbols whose theme
// match would read differently (a filled circle, the sidebar's rows, the
// alarm's armed and unarmed pair) are left out and drawn from the
// application's own pictures.
const QHash<QString, QStringList> &themeTable()
{
    // Function-local static, built once on first use. A name missing from the table gets an empty
    // list from value(), so iconFor goes straight to the bundled file.
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("arrow.clockwise"), {QStringLiteral("view-refresh-symbolic")}},
        {QStringLiteral("bell.fill"), {QStringLiteral("preferences-system-notifications-symbolic")}},
        {QStringLiteral("bell.slash"), {QStringLiteral("notifications-disabled-symbolic")}},
        {QStringLiteral("calendar"), {QStringLiteral("x-office-calendar-symbolic")}},
        {QStringLiteral("checkmark"), {QStringLiteral("object-select-symbolic")}},
        {QStringLiteral("chevron.down"), {QStringLiteral("pan-down-symbolic")}},
        {QStringLiteral("chevron.left"), {QStringLiteral("go-previous-symbolic"), QStringLiteral("pan-start-symbolic")}},
        {QStringLiteral("chevron.right"), {QStringLiteral("go-next-symbolic"), QStringLiteral("pan-end-symbolic")}},
        {QStringLiteral("chevron.up"), {QStringLiteral("pan-up-symbolic")}},
        {QStringLiteral("clock"), {QStringLiteral("preferences-system-time-symbolic")}},
        {QStringLiteral("envelope"), {QStringLiteral("mail-unread-symbolic")}},
        {QStringLiteral("exclamationmark.triangle.fill"), {QStringLiteral("dialog-warning-symbolic")}},
        {QStringLiteral("gearshape"), {QStringLiteral("emblem-system-symbolic")}},
        {QStringLiteral("icloud.fill"), {QStringLiteral("weather-overcast-symbolic")}},
        {QStringLiteral("largecircle.fill.circle"), {QStringLiteral("radio-checked-symbolic")}},
        {QStringLiteral("list.bullet"), {QStringLiteral("view-list-bullet-symbolic"), QStringLiteral("view-list-symbolic")}},
        {QStringLiteral("mappin.and.ellipse"), {QStringLiteral("mark-location-symbolic")}},
        {QStringLiteral("minus"), {QStringLiteral("list-remove-symbolic")}},
        {QStringLiteral("pencil"), {QStringLiteral("document-edit-symbolic")}},
        {QStringLiteral("person.badge.key.fill"), {QStringLiteral("dialog-password-symbolic")}},
        {QStringLiteral("person.crop.circle"), {QStringLiteral("avatar-default-symbolic")}},
        {QStringLiteral("person.crop.circle.fill"), {QStringLiteral("avatar-default-symbolic")}},
        {QStringLiteral("person.fill"), {QStringLiteral("avatar-default-symbolic")}},
        {QStringLiteral("play.circle"), {QStringLiteral("media-playback-start-symbolic")}},
        {QStringLiteral("plus"), {QStringLiteral("list-add-symbolic")}},
        {QStringLiteral("questionmark.circle"), {QStringLiteral("help-about-symbolic")}},
        {QStringLiteral("repeat"), {QStringLiteral("media-playlist-repeat-symbolic")}},
        {QStringLiteral("rectangle.portrait.and.arrow.right"), {QStringLiteral("system-log-out-symbolic")}},
        {QStringLiteral("sidebar.leading"), {QStringLiteral("sidebar-show-symbolic")}},
        {QStringLiteral("sidebar.left"), {QStringLiteral("sidebar-show-symbolic")}},
        {QStringLiteral("square.grid.2x2"), {QStringLiteral("view-grid-symbolic")}},
        {QStringLiteral("star.fill"), {QStringLiteral("starred-symbolic")}},
        {QStringLiteral("sunrise"), {QStringLiteral("daytime-sunrise-symbolic")}},
        {QStringLiteral("sunset"), {QStringLiteral("daytime-sunset-symbolic")}},
        {QStringLiteral("trash"), {QStringLiteral("user-trash-symbolic")}},
        {QStringLiteral("video.fill"), {QStringLiteral("camera-video-symbolic")}},
        {QStringLiteral("xmark"), {QStringLiteral("window-close-symbolic")}},
    };
    return table;
}

// Only lower-case ASCII letters, digits and dots are allowed, with at least one character.
// "chevron.left" passes; "Trash", "../x" and "" fail.
bool isPlainName(const QString &name)
{
    // Names come from the code, but keep them to plain file names all the same.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9.]+$"));
    return plain.match(name).hasMatch();
}

QIcon iconFor(const QString &name)
{
    // A name that fails the check skips the theme, and fallbackFile then returns the neutral
    // symbol for it.
    if (isPlainName(name)) {
        for (const QString &themeName : SystemSymbol::themeNames(name)) {
            // The first listed name the theme has wins. For "chevron.left", go-previous-symbolic
            // is tried before pan-start-symbolic.
            if (QIcon::hasThemeIcon(themeName))
                return QIcon::fromTheme(themeName);
        }
    }
    return QIcon(SystemSymbol::fallbackFile(name));
}

} // namespace

SystemSymbol::SystemSymbol(QObject *parent)
    : QObject(parent)
{
}

QUrl SystemSymbol::url(const QString &name)
{
    return QUrl(QStringLiteral("image://symbol/") + (isPlainName(name) ? name : neutralSymbol));
}

QStringList SystemSymbol::themeNames(const QString &name)
{
    return themeTable().value(name);
}

QString SystemSymbol::fallbackFile(const QString &name)
{
    // "calendar" gives ":/Tollis/icons/calendar.svg".
    const QString own = iconFolder + name + QStringLiteral(".svg");
    // The plain check is repeated here because fallbackFile is public. A name with slashes or
    // capitals never reaches the resource path, even when called directly.
    if (isPlainName(name) && QFile::exists(own))
        return own;
    return iconFolder + neutralSymbol + QStringLiteral(".svg");
}

QPixmap SystemSymbol::pixmap(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    // An unset QSize (-1×-1, as when QML sets no sourceSize) or a zero-width size becomes 16×16
    // logical pixels.
    const QSize logical = size.isValid() && !size.isEmpty() ? size : QSize(16, 16);
    // Logical size times the ratio, rounded: 24×24 at a ratio of 1.5 gives 36×36 device pixels.
    const QSize device = (QSizeF(logical) * devicePixelRatio).toSize();
    // QIcon can hand back a smaller pixmap than asked for. A null icon gives a null pixmap, and
    // that also takes the padding branch below, which yields a fully transparent square.
    QPixmap picture = iconFor(name).pixmap(device);
    if (picture.size() != device) {
        // Themes ship fixed sizes; centre the nearest one on a square of
        // the asked size, so layouts never jump.
        QPixmap canvas(device);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // The aspect ratio is kept, so a 32×16 picture asked for at 24×24 becomes 24×12. The next
        // line draws it at x 0, y 6.
        const QPixmap scaled = picture.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        painter.drawPixmap((device.width() - scaled.width()) / 2, (device.height() - scaled.height()) / 2, scaled);
        picture = canvas;
    }
    // The ratio is set after drawing, so the pixmap reports its logical size: 36×36 at 1.5 lays
    // out as 24×24.
    picture.setDevicePixelRatio(devicePixelRatio);
    return picture;
}

void SystemSymbol::install(QQmlEngine &engine)
{
    // The theme is replaced only when there is none or just the base hicolor theme, and only if
    // Adwaita is installed in that system folder.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor")) {
        if (QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists())
            QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
    // The check keeps a second install() on the same engine from adding another provider. The
    // engine takes ownership of the one added.
    if (!engine.imageProvider(QStringLiteral("symbol")))
        engine.addImageProvider(QStringLiteral("symbol"), new SymbolImageProvider);
}

// The Pixmap type makes the engine call requestPixmap rather than requestImage.
SymbolImageProvider::SymbolImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QPixmap SymbolImageProvider::requestPixmap(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Asked at the item's size times the screen's scale, so draw at 1.
    const QPixmap picture = SystemSymbol::pixmap(id, requestedSize, 1.0);
    // The engine may pass a null size pointer. When set, it gets the real size, for example 16×16
    // when no size was requested.
    if (size)
        *size = picture.size();
    return picture;
}

} // namespace tollis::app
