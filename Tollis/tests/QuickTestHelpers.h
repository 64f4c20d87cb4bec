#pragma once

#include <TestEnvironment.h>

#include <QGuiApplication>
#include <QPalette>
#include <QPointF>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <QRectF>
#include <QStringList>

#include <functional>
#include <ostream>

namespace tollis::test {

// The item is visible with a size (shown, though perhaps scrolled or
// clipped away).
inline bool isShown(const QQuickItem *item)
{
    return item && item->isVisible() && item->width() > 0 && item->height() > 0;
}

// An item by object name, through the visual tree (delegates and loaded
// screens are not QObject children of the window).
inline QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// The item a Popup, Dialog or Menu shows its content in (its background and
// content are inside it), or null for anything else. It sits in the window's
// overlay while the popup is open and is out of the scene once closed.
inline QQuickItem *popupItemOf(QObject *popup)
{
    if (!popup)
        return nullptr;
    const QList<QQuickItem *> children = popup->findChildren<QQuickItem *>(QString(), Qt::FindDirectChildrenOnly);
    for (QQuickItem *child : children) {
        if (child->inherits("QQuickPopupItem"))
            return child;
    }
    return nullptr;
}

// A shown top-level window by object name (a settings window, a dialog),
// or null.
inline QQuickWindow *findWindow(const QString &name)
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->objectName() == name && window->isVisible())
            return qobject_cast<QQuickWindow *>(window);
    }
    return nullptr;
}

// Whether every item of `window` stands where and as large as it is shown:
// no layout, list or popup waits for its polish (where it places what it
// holds), and no delegate is still being made (a list makes the rows past
// its edge a few at a time, between frames).
inline bool isLaidOut(const QQuickWindow *window)
{
    if (!window || QQuickTest::qIsPolishScheduled(window))
        return false;
    const QQmlEngine *engine = qmlEngine(window);
    for (const QQuickItem *child : window->contentItem()->childItems()) {
        if (engine)
            break;
        engine = qmlEngine(child);
    }
    const QQmlIncubationController *incubation = engine ? engine->incubationController() : nullptr;
    return !incubation || incubation->incubatingObjectCount() == 0;
}

// Waits until `window` is laid out (see isLaidOut), with what was queued
// meanwhile run as the event loop runs it between a user's inputs: what a
// change set off (rows made after a load, a popup placed, a row scrolled
// into view, rows put in reading order once placed) is done, so a click
// lands on what is shown there and a check reads what a user meets. False
// when it does not settle.
[[nodiscard]] inline bool waitUntilLaidOut(const QQuickWindow *window, int timeoutMs = waitLimitMs)
{
    return waitUntil(
        [window] {
            QCoreApplication::processEvents();
            if (!isLaidOut(window))
                return false;
            // What the layout queued in turn.
            QCoreApplication::processEvents();
            return isLaidOut(window);
        },
        timeoutMs);
}

// A click in the middle of `item`, once the window is laid out.
inline void clickCentre(QQuickWindow *window, const QQuickItem *item, Qt::MouseButton button = Qt::LeftButton)
{
    if (!waitUntilLaidOut(window))
        qWarning("clickCentre: the window is still being laid out; clicking where the item is now");
    QTest::mouseClick(window, button, Qt::NoModifier, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// A dark palette like a dark desktop theme's, for pictures and contrast
// checks of the dark appearance.
inline QPalette darkPalette()
{
    QPalette dark = QGuiApplication::palette();
    dark.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Button, QColor(0x33, 0x33, 0x33));
    dark.setColor(QPalette::Mid, QColor(0x55, 0x55, 0x55));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(0x6A, 0x6A, 0x6A));
    return dark;
}

// Sets the application's palette for as long as it lives and then puts the
// one before back, also when a failed ASSERT leaves the test early.
class PaletteOverride
{
public:
    explicit PaletteOverride(const QPalette &palette)
        : m_previous(QGuiApplication::palette())
    {
        QGuiApplication::setPalette(palette);
    }
    ~PaletteOverride() { QGuiApplication::setPalette(m_previous); }
    PaletteOverride(const PaletteOverride &) = delete;
    PaletteOverride &operator=(const PaletteOverride &) = delete;

private:
    QPalette m_previous;
};

// Types `text` into the window's focused item, one key event per character
// (QTest::keyClicks exists only for widgets).
inline void typeText(QQuickWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1() ? c.toLatin1() : '?');
}

// Fusion's light palette, the one screens are drawn in unless a test sets
// darkPalette().
inline QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(0x00, 0x00, 0x00));
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    return palette;
}

// The two palettes by name, for checks made in light and in dark.
struct NamedPalette
{
    const char *name;
    // Made once the application runs.
    QPalette (*palette)();
};

inline void PrintTo(const NamedPalette &palette, std::ostream *out)
{
    *out << palette.name;
}

inline constexpr NamedPalette bothPalettes[] = {{"light", &lightPalette}, {"dark", &darkPalette}};

// Where `item` shows on screen: its scene rectangle cut by every clipping
// ancestor; empty when it is hidden, transparent or clipped away. For a
// text, only the part its text covers.
inline QRectF shownArea(const QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return {};
    QRectF area = item->boundingRect();
    if (item->inherits("QQuickText")) {
        // A text that runs past its own box counts with all it paints.
        const QSizeF content(item->property("contentWidth").toReal(), item->property("contentHeight").toReal());
        const int horizontal = item->property("effectiveHorizontalAlignment").toInt();
        const int vertical = item->property("verticalAlignment").toInt();
        const qreal x = horizontal & Qt::AlignRight ? area.width() - content.width()
                        : horizontal & Qt::AlignHCenter ? (area.width() - content.width()) / 2 : 0;
        const qreal y = vertical & Qt::AlignBottom ? area.height() - content.height()
                        : vertical & Qt::AlignVCenter ? (area.height() - content.height()) / 2 : 0;
        area = QRectF(QPointF(x, y), content);
    }
    area = item->mapRectToScene(area);
    for (const QQuickItem *node = item; node; node = node->parentItem()) {
        if (node->opacity() <= 0)
            return {};
        if (node != item && node->clip())
            area &= node->mapRectToScene(node->boundingRect());
    }
    return area.isEmpty() ? QRectF() : area;
}

// Shown texts inside `scope` that are cut short (elided, or clipped to fewer
// lines) where they show, as "objectName: text"; empty when every text
// shows whole.
inline QStringList cutTexts(QQuickItem *scope)
{
    QStringList found;
    const std::function<void(QQuickItem *)> visit = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->inherits("QQuickText") && item->property("truncated").toBool() && !shownArea(item).isEmpty()) {
            const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                              : item->objectName();
            found << name + QStringLiteral(": ") + item->property("text").toString();
        }
        for (QQuickItem *child : item->childItems())
            visit(child);
    };
    visit(scope);
    return found;
}

// Pairs of shown controls and texts inside `scope` that overlap by more
// than `tolerance` pixels each way (a control and what it holds aside), as
// "objectName or class: text" pairs; empty when nothing covers anything.
inline QStringList overlappingControls(QQuickItem *scope, qreal tolerance = 1)
{
    struct Shown
    {
        QQuickItem *item;
        QRectF area;
    };
    QList<Shown> shown;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *node) {
        if (!node->isVisible())
            return;
        bool control = node->activeFocusOnTab() || node->inherits("QQuickControl");
        bool text = node->inherits("QQuickText") || node->inherits("QQuickTextInput");
        // An empty text shows nothing, nor does a scroll bar with nothing to
        // scroll.
        if (text && !control && node->property("text").toString().isEmpty())
            text = false;
        if (node->inherits("QQuickScrollBar") && node->property("size").toReal() >= 1)
            control = false;
        if (control || text) {
            const QRectF area = shownArea(node);
            if (!area.isEmpty())
                shown.append({node, area});
        }
        for (QQuickItem *child : node->childItems())
            collect(child);
    };
    collect(scope);
    const auto describe = [](const QQuickItem *item) {
        const QString name = item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName();
        const QString text = item->property("text").toString();
        return text.isEmpty() ? name : name + QStringLiteral(" \"") + text + QLatin1Char('"');
    };
    QStringList overlaps;
    for (qsizetype a = 0; a < shown.size(); ++a) {
        for (qsizetype b = a + 1; b < shown.size(); ++b) {
            if (shown[a].item->isAncestorOf(shown[b].item) || shown[b].item->isAncestorOf(shown[a].item))
                continue;
            const QRectF common = shown[a].area & shown[b].area;
            if (common.width() > tolerance && common.height() > tolerance)
                overlaps.append(describe(shown[a].item) + QStringLiteral(" over ") + describe(shown[b].item));
        }
    }
    return overlaps;
}

} // namespace tollis::test
