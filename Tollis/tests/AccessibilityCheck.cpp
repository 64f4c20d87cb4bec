#include "AccessibilityCheck.h"

#include "QuickTestHelpers.h"

#include <TestEnvironment.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tollis::test {

namespace {

// Qt's desktop bridge serves a process only while a screen reader asks for
// it, unless this is set before Qt starts; every test program that uses the
// check gets it before main() runs. A value the caller set wins.
[[maybe_unused]] const bool bridgeAlwaysOn = [] {
    ::setenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1", 0);
    return true;
}();

constexpr int maxDepth = 256;
constexpr int maxTabStops = 400;

bool isWithin(const QQuickItem *outer, const QQuickItem *item)
{
    return outer && item && (outer == item || outer->isAncestorOf(item));
}

// Whether a click acts on `object`: every Qt Quick Controls button, row
// and menu item says so with clicked().
bool isClickable(const QObject *object)
{
    return object && object->metaObject()->indexOfSignal("clicked()") >= 0;
}

// Roles that show or hold things; such an item is actionable only through
// an action of its own (Qt reports every text as focusable).
bool isPassiveRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::StaticText:
    case QAccessible::Graphic:
    case QAccessible::Separator:
    case QAccessible::Pane:
    case QAccessible::Grouping:
    case QAccessible::Border:
    case QAccessible::Client:
    case QAccessible::Whitespace:
    case QAccessible::Animation:
    case QAccessible::Chart:
    case QAccessible::Indicator:
    case QAccessible::ToolTip:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

// Items the user reaches or acts on: a Tab stop, anything a click acts on,
// anything with an action beyond taking focus, and the interactive roles.
// Scroll bars belong to their view and are named by it.
bool isActionable(QAccessibleInterface *iface)
{
    const QAccessible::Role role = iface->role();
    if (role == QAccessible::ScrollBar || role == QAccessible::Window)
        return false;
    const auto *item = qobject_cast<const QQuickItem *>(iface->object());
    if ((item && item->activeFocusOnTab()) || isClickable(iface->object()))
        return true;
    if (iface->state().focusable && !isPassiveRole(role))
        return true;
    if (QAccessibleActionInterface *actions = iface->actionInterface()) {
        const QStringList names = actions->actionNames();
        for (const QString &name : names) {
            if (name != QAccessibleActionInterface::setFocusAction())
                return true;
        }
    }
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::Link:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

// A missing entry in a translation table shows its key ("sidebar-toggle-name").
bool isTranslationKey(const QString &name)
{
    static const QRegularExpression key(QStringLiteral("^[a-z0-9]+(-[a-z0-9.]+){2,}$"));
    return key.match(name).hasMatch();
}

bool hasName(const QString &name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && !isTranslationKey(trimmed);
}

enum class Hidden { Skip, Visit };

// Visits `iface` and what is under it, skipping what is not shown unless
// asked not to.
template<typename Visit>
void walk(QAccessibleInterface *iface, const Visit &visit, int depth = 0, Hidden hidden = Hidden::Skip)
{
    if (!iface || !iface->isValid() || depth > maxDepth)
        return;
    if (hidden == Hidden::Skip && iface->role() != QAccessible::Window && iface->state().invisible)
        return;
    visit(iface, depth);
    const int count = iface->childCount();
    for (int i = 0; i < count; ++i)
        walk(iface->child(i), visit, depth + 1, hidden);
}

QQuickItem *contentItemOf(const QQuickItem *item)
{
    return item ? item->property("contentItem").value<QQuickItem *>() : nullptr;
}

// Whether `level` is the content of a Flickable (a ListView, a GridView, a
// ScrollView's), which the view can scroll into sight.
const QQuickItem *scrollingViewOf(const QQuickItem *level)
{
    const QQuickItem *view = level->parentItem();
    const bool scrolls = view && view->metaObject()->indexOfProperty("contentY") >= 0 && contentItemOf(view) == level;
    return scrolls ? view : nullptr;
}

// The item the bridge announces for the focused one: itself, or the
// nearest accessible item around it.
QAccessibleInterface *announcedFor(QQuickItem *focused)
{
    for (QQuickItem *item = focused; item; item = item->parentItem()) {
        if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item))
            return iface;
    }
    return nullptr;
}

// The text a sighted user reads as the item's label: its own text children,
// else the nearest text beside it.
QString labelBeside(QAccessibleInterface *iface, QAccessibleInterface *windowInterface)
{
    QStringList own;
    walk(iface, [&](QAccessibleInterface *node, int depth) {
        if (node != iface && depth <= 3 && node->role() == QAccessible::StaticText && !node->text(QAccessible::Name).trimmed().isEmpty())
            own.append(node->text(QAccessible::Name).trimmed());
    });
    if (!own.isEmpty())
        return own.join(QLatin1Char(' '));

    constexpr double besideDistance = 48;
    const QRect rect = iface->rect();
    QString nearest;
    double nearestDistance = besideDistance;
    walk(windowInterface, [&](QAccessibleInterface *node, int) {
        const QString text = node->text(QAccessible::Name).trimmed();
        if (node->role() != QAccessible::StaticText || text.isEmpty())
            return;
        const QRect other = node->rect();
        const double dx = std::max({0, other.left() - rect.right(), rect.left() - other.right()});
        const double dy = std::max({0, other.top() - rect.bottom(), rect.top() - other.bottom()});
        const double distance = std::hypot(dx, dy);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = text;
        }
    });
    return nearest;
}

AccessibleItem describeInterface(QAccessibleInterface *iface)
{
    AccessibleItem item;
    if (!iface || !iface->isValid())
        return item;
    item.name = iface->text(QAccessible::Name);
    item.role = iface->role();
    item.state = iface->state();
    item.object = iface->object();
    if (QObject *object = iface->object()) {
        item.objectName = object->objectName();
        item.className = QString::fromLatin1(object->metaObject()->className());
    }
    return item;
}

AccessibleItem describeFocused(QQuickItem *focused)
{
    AccessibleItem stop = describeInterface(announcedFor(focused));
    if (stop.object.isNull() && focused) {
        stop.object = focused;
        stop.objectName = focused->objectName();
        stop.className = QString::fromLatin1(focused->metaObject()->className());
    }
    return stop;
}

// What a screen reader can tell about every shown window: a press that
// does something changes at least one line.
QStringList snapshotOfShownWindows()
{
    QStringList lines;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (!window->isVisible())
            continue;
        walk(QAccessible::queryAccessibleInterface(window), [&lines](QAccessibleInterface *node, int depth) {
            const QAccessible::State state = node->state();
            QString value = node->text(QAccessible::Value);
            if (QAccessibleValueInterface *valueInterface = node->valueInterface())
                value += QLatin1Char('|') + valueInterface->currentValue().toString();
            QString flags;
            flags += state.selected ? QLatin1Char('S') : QLatin1Char('-');
            flags += state.checked ? QLatin1Char('C') : QLatin1Char('-');
            flags += state.checkStateMixed ? QLatin1Char('M') : QLatin1Char('-');
            flags += state.expanded ? QLatin1Char('E') : QLatin1Char('-');
            flags += state.focused ? QLatin1Char('F') : QLatin1Char('-');
            flags += state.disabled ? QLatin1Char('D') : QLatin1Char('-');
            lines.append(QStringLiteral("%1%2 '%3' '%4' %5 %6")
                             .arg(QString(depth, QLatin1Char(' ')), QString::number(int(node->role())),
                                  node->text(QAccessible::Name), value, flags, QString::number(node->childCount())));
        });
    }
    return lines;
}

QString roleName(QAccessible::Role role)
{
    const char *key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(int(role));
}

} // namespace

std::string AccessibleItem::describe() const
{
    QString text = roleName(role) + QStringLiteral(" '") + name + QLatin1Char('\'');
    if (!objectName.isEmpty())
        text += QStringLiteral(" objectName=") + objectName;
    if (!className.isEmpty())
        text += QStringLiteral(" (") + className + QLatin1Char(')');
    if (!labelBeside.isEmpty())
        text += QStringLiteral(" — the visible text '") + labelBeside + QStringLiteral("' is not its accessible name");
    return text.toStdString();
}

QStringList AccessibilityReport::tabOrderNames() const
{
    QStringList names;
    for (const AccessibleItem &item : tabOrder)
        names.append(item.name);
    return names;
}

QStringList AccessibilityReport::pressedNames() const
{
    QStringList names;
    for (const AccessibleItem &item : pressed)
        names.append(item.name);
    return names;
}

std::string AccessibilityReport::describe() const
{
    std::string text;
    for (const AccessibleItem &item : unnamed)
        text += "no accessible name: " + item.describe() + '\n';
    for (const AccessibleItem &item : silentPresses)
        text += "press action " + item.problem.toStdString() + ": " + item.describe() + '\n';
    if (tabTrap)
        text += "Tab cannot leave: " + tabTrap->describe() + '\n';
    for (const AccessibleItem &item : unseen)
        text += item.problem.toStdString() + ": " + item.describe() + '\n';
    text += "Tab order:";
    for (const AccessibleItem &item : tabOrder)
        text += "\n  " + item.describe();
    return text + '\n';
}

AccessibilityCheck::AccessibilityCheck(QQuickWindow *window)
    : m_window(window)
{
    if (!activate())
        ADD_FAILURE() << "the accessibility bridge did not start; run the test under scripts/with-test-services.sh";
}

bool AccessibilityCheck::activate()
{
    if (QAccessible::isActive())
        return true;
    // The bridge follows the accessibility bus, which the session bus starts
    // on demand; the bridge sees it come up and switches itself on.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        qWarning("AccessibilityCheck: no session bus");
        return false;
    }
    const QDBusReply<void> started =
        bus.interface()->startService(QStringLiteral("org.a11y.Bus"));
    if (!started.isValid()) {
        qWarning("AccessibilityCheck: the accessibility bus cannot start: %s", qPrintable(started.error().message()));
        return false;
    }
    return waitUntil([] { return QAccessible::isActive(); }, 15000);
}

AccessibleItem AccessibilityCheck::itemFor(QObject *object)
{
    return describeInterface(object ? QAccessible::queryAccessibleInterface(object) : nullptr);
}

bool AccessibilityCheck::press(QObject *object)
{
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

bool AccessibilityCheck::isInScope(const QObject *object) const
{
    const auto *item = qobject_cast<const QQuickItem *>(object);
    if (!item)
        return !m_scope;
    if (m_scope && !isWithin(m_scope, item))
        return false;
    for (const QPointer<QQuickItem> &out : m_leftOut) {
        if (isWithin(out, item))
            return false;
    }
    return true;
}

template<typename Visit>
void AccessibilityCheck::forEachActionable(const Visit &visit) const
{
    if (!m_window)
        return;
    walk(QAccessible::queryAccessibleInterface(m_window), [&](QAccessibleInterface *node, int) {
        if (isActionable(node) && isInScope(node->object()))
            visit(node);
    });
}

QList<AccessibleItem> AccessibilityCheck::actionableItems() const
{
    QList<AccessibleItem> items;
    forEachActionable([&items](QAccessibleInterface *node) { items.append(describeInterface(node)); });
    return items;
}

QList<AccessibleItem> AccessibilityCheck::unnamedItems() const
{
    QList<AccessibleItem> items;
    forEachActionable([&](QAccessibleInterface *node) {
        if (hasName(node->text(QAccessible::Name)))
            return;
        AccessibleItem item = describeInterface(node);
        if (item.name.trimmed().isEmpty())
            item.labelBeside = labelBeside(node, QAccessible::queryAccessibleInterface(m_window));
        items.append(item);
    });
    return items;
}

void AccessibilityCheck::checkPresses(AccessibilityReport &report)
{
    const QList<AccessibleItem> candidates = actionableItems();
    for (const AccessibleItem &candidate : candidates) {
        const auto *quickItem = qobject_cast<const QQuickItem *>(candidate.object.data());
        if (std::any_of(m_noPress.cbegin(), m_noPress.cend(), [&](const QPointer<QQuickItem> &skip) { return isWithin(skip, quickItem); }))
            continue;
        resetScope();
        QObject *object = candidate.object;
        QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
        if (!iface || iface->state().invisible || iface->state().disabled || (quickItem && !quickItem->isEnabled()))
            continue;
        AccessibleItem before = describeInterface(iface);

        // A screen reader's "activate" is the item's first press or toggle
        // action. A control a click acts on must offer one.
        QAccessibleActionInterface *actions = iface->actionInterface();
        const QStringList names = actions ? actions->actionNames() : QStringList();
        const auto action = std::find_if(names.cbegin(), names.cend(), [](const QString &name) {
            return name == QAccessibleActionInterface::pressAction() || name == QAccessibleActionInterface::toggleAction();
        });
        const bool clickable = isClickable(object);
        if (action == names.cend()) {
            if (clickable) {
                before.problem = QStringLiteral("missing, though a click acts on it");
                report.silentPresses.append(before);
            }
            continue;
        }

        // A click on a checkable control says so with clicked() or toggled();
        // Qt's own fallback for the action only flips `checked`, unheard.
        std::optional<QSignalSpy> clicked;
        std::optional<QSignalSpy> toggled;
        if (before.state.checkable && clickable) {
            clicked.emplace(object, SIGNAL(clicked()));
            if (object->metaObject()->indexOfSignal("toggled()") >= 0)
                toggled.emplace(object, SIGNAL(toggled()));
        }

        const QStringList shownBefore = snapshotOfShownWindows();
        actions->doAction(*action); // may destroy the item: iface is not used again
        // A press on what is already chosen may change nothing; any other
        // must change something, however long a loaded machine takes.
        const bool mayChangeNothing = before.state.selected || before.state.checked;
        const bool changed =
            waitUntil([&] { return snapshotOfShownWindows() != shownBefore; }, mayChangeNothing ? m_pressTimeoutMs : waitLimitMs);
        const bool heard = !clicked || !clicked->isEmpty() || (toggled && !toggled->isEmpty());
        if (!changed && !before.state.selected && !before.state.checked) {
            before.problem = QStringLiteral("changes nothing");
            report.silentPresses.append(before);
        } else if (changed && !heard) {
            before.problem = QStringLiteral("flips the check mark without the clicked() or toggled() a click gives");
            report.silentPresses.append(before);
        } else if (changed) {
            report.pressed.append(before);
        }
    }
    resetScope();
}

void AccessibilityCheck::resetScope()
{
    if (!m_reset)
        return;
    m_reset();
    // What the reset rebuilt (rows of a reloaded list) stands in place
    // before the next press is compared with it.
    if (!waitUntilLaidOut(m_window))
        ADD_FAILURE() << "the window is still being laid out after the reset";
}

void AccessibilityCheck::checkTabOrder(AccessibilityReport &report)
{
    if (!m_window)
        return;
    m_window->requestActivate();
    (void)QTest::qWaitForWindowActive(m_window, waitLimitMs);
    const QPointer<QQuickItem> focusBefore = m_window->activeFocusItem();

    // The first stop in the scope, from the window's start.
    QQuickItem *root = m_window->contentItem();
    QQuickItem *start = root->nextItemInFocusChain(true);
    QQuickItem *first = nullptr;
    QQuickItem *next = start;
    for (int i = 0; next && next != root && i < maxTabStops; ++i) {
        if (isInScope(next)) {
            first = next;
            break;
        }
        next = next->nextItemInFocusChain(true);
        if (next == start)
            break;
    }
    if (!first)
        return;


    first->forceActiveFocus(Qt::TabFocusReason);
    QList<QQuickItem *> stops;
    QQuickItem *focused = m_window->activeFocusItem();
    for (int i = 0; i < maxTabStops && focused; ++i) {
        if (stops.contains(focused)) {
            if (focused != stops.first())
                report.tabTrap = describeInterface(announcedFor(focused));
            break;
        }
        stops.append(focused);
        if (isInScope(focused)) {
            QAccessibleInterface *iface = announcedFor(focused);
            AccessibleItem stop = describeFocused(focused);
            report.tabOrder.append(stop);
            if (const QString why = whyUnseen(focused, true); !why.isEmpty()) {
                AccessibleItem hidden = stop;
                hidden.problem = QStringLiteral("reached by Tab while ") + why;
                report.unseen.append(hidden);
            }
            const bool listed = std::any_of(report.unnamed.cbegin(), report.unnamed.cend(),
                                            [&](const AccessibleItem &known) { return known.object == stop.object; });
            if (!hasName(stop.name) && !listed) {
                if (iface && stop.name.trimmed().isEmpty())
                    stop.labelBeside = labelBeside(iface, QAccessible::queryAccessibleInterface(m_window));
                report.unnamed.append(stop);
            }
        }
        QTest::keyClick(m_window, Qt::Key_Tab);
        // A user's keys come with the event loop running between them: what
        // a focus change set off (rows made by a scroll, placed later) is
        // done before the stop is looked at and the next Tab.
        if (!waitUntilLaidOut(m_window))
            ADD_FAILURE() << "the window is still being laid out after Tab";
        focused = m_window->activeFocusItem();
    }
    // Focus back where it was; where nothing had it, nothing keeps it.
    if (focusBefore && focusBefore != root) {
        focusBefore->forceActiveFocus(Qt::OtherFocusReason);
        return;
    }
    for (QQuickItem *holder = m_window->activeFocusItem(); holder && holder != root; holder = m_window->activeFocusItem()) {
        holder->setFocus(false);
        if (m_window->activeFocusItem() == holder)
            break;
    }
}

QString AccessibilityCheck::whyUnseen(const QQuickItem *item, bool inView)
{
    if (!item || !item->window())
        return QStringLiteral("outside the window");
    if (!item->isVisible())
        return QStringLiteral("invisible");
    if (item->width() <= 0 || item->height() <= 0)
        return QStringLiteral("zero-sized");
    qreal opacity = 1;
    for (const QQuickItem *level = item; level; level = level->parentItem())
        opacity *= level->opacity();
    if (opacity <= 0)
        return QStringLiteral("transparent");

    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const auto outside = [&rect](const QQuickItem *bounds) {
        return !bounds->mapRectToScene(QRectF(0, 0, bounds->width(), bounds->height())).intersects(rect);
    };
    for (const QQuickItem *level = item->parentItem(); level; level = level->parentItem()) {
        if (const QQuickItem *view = scrollingViewOf(level)) {
            // Content a view can scroll to is there for the user, unless Tab
            // has just landed on it: then it should be in sight.
            if (!inView)
                return {};
            if (outside(view))
                return QStringLiteral("scrolled out of its view");
        }
        if (level->clip() && outside(level))
            return QStringLiteral("outside its clip");
    }
    if (!QRectF(0, 0, item->window()->width(), item->window()->height()).intersects(rect))
        return QStringLiteral("outside the window");
    return {};
}

void AccessibilityCheck::checkUnseen(AccessibilityReport &report) const
{
    if (!m_window)
        return;
    walk(
        QAccessible::queryAccessibleInterface(m_window),
        [&](QAccessibleInterface *node, int) {
            auto *item = qobject_cast<QQuickItem *>(node->object());
            if (!item || !isActionable(node) || !isInScope(item))
                return;
            const QString why = whyUnseen(item, false);
            if (why.isEmpty())
                return;
            AccessibleItem hidden = describeInterface(node);
            hidden.problem = QStringLiteral("in the accessibility tree while ") + why;
            report.unseen.append(hidden);
        },
        0, Hidden::Visit);
}

AccessibilityReport AccessibilityCheck::run()
{
    AccessibilityReport report;
    // The tree as it stands once what the test did last (a load, a day
    // changed) has its rows made and placed: an item not yet placed has no
    // size.
    if (!waitUntilLaidOut(m_window))
        ADD_FAILURE() << "the window is still being laid out";
    report.unnamed = unnamedItems();
    checkUnseen(report);
    checkTabOrder(report);
    checkPresses(report);
    return report;
}

QStringList OverlayKeyboardReport::cycleNames() const
{
    QStringList names;
    for (const AccessibleItem &item : cycle)
        names.append(item.name);
    return names;
}

std::string OverlayKeyboardReport::describe() const
{
    std::string text;
    for (const QString &problem : problems)
        text += problem.toStdString() + '\n';
    text += "Tab round:";
    for (const AccessibleItem &item : cycle)
        text += "\n  " + item.describe();
    return text + '\n';
}

OverlayKeyboardReport AccessibilityCheck::checkOverlay(const OverlayUnderCheck &overlay)
{
    OverlayKeyboardReport report;
    if (!m_window || !overlay.open || !overlay.item) {
        report.problems.append(QStringLiteral("nothing to check: no window, or no way to open the overlay or find it"));
        return report;
    }
    constexpr int maxStops = 60;
    constexpr int stepTimeoutMs = waitLimitMs;
    const auto describeText = [](QQuickItem *item) {
        return item ? QString::fromStdString(describeFocused(item).describe()) : QStringLiteral("nothing");
    };
    // A stop as found again after reopening (a loader may have remade it).
    const auto identity = [](QQuickItem *item) {
        const AccessibleItem stop = describeFocused(item);
        return stop.objectName + QLatin1Char('|') + stop.name + QLatin1Char('|') + stop.className;
    };
    const auto isOpen = [&] {
        QQuickItem *item = overlay.item();
        return item && item->window() == m_window && item->isVisible() && item->width() > 0 && item->height() > 0;
    };
    const auto focusInside = [&] {
        QQuickItem *item = overlay.item();
        QQuickItem *focused = m_window->activeFocusItem();
        return item && focused && (item == focused || item->isAncestorOf(focused));
    };
    // Open, with the focus inside and the layout settled (a list of buttons
    // places them on its first polish).
    const auto openOverlay = [&] {
        if (!isOpen())
            overlay.open();
        return waitUntil([&] { return isOpen() && focusInside(); }, stepTimeoutMs) && waitUntilLaidOut(m_window, stepTimeoutMs) &&
               focusInside();
    };
    const auto tab = [&](int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(m_window, Qt::Key_Tab);
    };
    // Opened again, a popup may start where the user left it: Tab on to the
    // stop known as `wanted`.
    const auto tabTo = [&](const QString &wanted, qsizetype stops) {
        for (qsizetype i = 0; i <= stops && identity(m_window->activeFocusItem()) != wanted; ++i)
            tab(1);
        return identity(m_window->activeFocusItem()) == wanted;
    };

    m_window->requestActivate();
    (void)QTest::qWaitForWindowActive(m_window, waitLimitMs);
    if (!openOverlay()) {
        report.problems.append(isOpen() ? QStringLiteral("the focus does not go inside when it opens; it is on ") +
                                              describeText(m_window->activeFocusItem())
                                        : QStringLiteral("it does not open"));
        return report;
    }

    // Tab from where the focus starts, until it comes round.
    QList<QQuickItem *> walked{m_window->activeFocusItem()};
    int roundStart = -1;
    for (int i = 0; i < maxStops && roundStart < 0; ++i) {
        tab(1);
        QQuickItem *focused = m_window->activeFocusItem();
        if (!focusInside()) {
            report.problems.append(QStringLiteral("Tab from ") + describeText(walked.last()) + QStringLiteral(" leaves it for ") +
                                   describeText(focused));
            break;
        }
        roundStart = int(walked.indexOf(focused));
        if (roundStart < 0)
            walked.append(focused);
    }
    if (roundStart < 0 && report.problems.isEmpty())
        report.problems.append(QStringLiteral("Tab does not come round"));
    const QList<QQuickItem *> round = roundStart < 0 ? QList<QQuickItem *>() : walked.mid(roundStart);
    for (QQuickItem *stop : round) {
        report.cycle.append(describeFocused(stop));
        if (const QString why = whyUnseen(stop, true); !why.isEmpty())
            report.problems.append(QStringLiteral("the Tab stop ") + describeText(stop) + QStringLiteral(" is ") + why);
    }

    // Shift+Tab goes round the other way.
    for (qsizetype k = 1; k <= round.size(); ++k) {
        QQuickItem *from = m_window->activeFocusItem();
        QTest::keyClick(m_window, Qt::Key_Backtab, Qt::ShiftModifier);
        QQuickItem *expected = round.at((round.size() - k) % round.size());
        if (m_window->activeFocusItem() != expected) {
            report.problems.append(QStringLiteral("Shift+Tab from ") + describeText(from) + QStringLiteral(" goes to ") +
                                   describeText(m_window->activeFocusItem()) + QStringLiteral(" instead of ") + describeText(expected));
            break;
        }
    }

    // Escape from every stop, each time opened afresh.
    QStringList walkedIdentities;
    QStringList walkedTexts;
    for (QQuickItem *stop : std::as_const(walked)) {
        walkedIdentities.append(identity(stop));
        walkedTexts.append(describeText(stop));
    }
    const auto closeWithEscape = [&] {
        QTest::keyClick(m_window, Qt::Key_Escape);
        return waitUntil([&] { return !isOpen(); }, stepTimeoutMs);
    };
    if (QQuickItem *where = m_window->activeFocusItem(); !closeWithEscape()) {
        report.problems.append(QStringLiteral("Escape on ") + describeText(where) + QStringLiteral(" does not close it"));
        return report;
    }
    for (qsizetype position = 0; position < walked.size(); ++position) {
        if (!openOverlay()) {
            report.problems.append(QStringLiteral("it does not open again with the focus inside"));
            return report;
        }
        // The start need not be a Tab stop (a popup's own item): Escape from
        // wherever this opening starts stands for it.
        if (position > 0 && !tabTo(walkedIdentities.at(position), walked.size())) {
            report.problems.append(QStringLiteral("opened again, Tab does not reach ") + walkedTexts.at(position));
            continue;
        }
        const int confirmedBefore = overlay.confirmations ? overlay.confirmations() : 0;
        if (!closeWithEscape()) {
            report.problems.append(QStringLiteral("Escape on ") + walkedTexts.at(position) + QStringLiteral(" leaves it open"));
            return report;
        }
        if (overlay.confirmations && overlay.confirmations() != confirmedBefore)
            report.problems.append(QStringLiteral("Escape on ") + walkedTexts.at(position) + QStringLiteral(" confirms"));
        // Where the focus goes once the overlay and what it covered are
        // laid out again.
        const auto focusSeen = [&] {
            QQuickItem *at = m_window->activeFocusItem();
            return at && at != m_window->contentItem() && whyUnseen(at, true).isEmpty();
        };
        (void)waitUntil([&] { return isLaidOut(m_window) && focusSeen(); }, stepTimeoutMs);
        QQuickItem *after = m_window->activeFocusItem();
        if (!after || after == m_window->contentItem())
            report.problems.append(QStringLiteral("once closed, the focus is nowhere"));
        else if (const QString why = whyUnseen(after, true); !why.isEmpty())
            report.problems.append(QStringLiteral("once closed, the focus is on ") + describeText(after) + QStringLiteral(", which is ") + why);
    }

    // Return where the round starts, after going once round.
    if (overlay.confirmations && !round.isEmpty()) {
        if (!openOverlay()) {
            report.problems.append(QStringLiteral("it does not open again with the focus inside"));
            return report;
        }
        // The items of the first opening may be gone: by identity only.
        if (!tabTo(walkedIdentities.at(roundStart), walked.size()))
            report.problems.append(QStringLiteral("opened again, Tab does not reach ") + walkedTexts.at(roundStart));
        tab(int(round.size()));
        QQuickItem *focused = m_window->activeFocusItem();
        const int confirmedBefore = overlay.confirmations();
        QTest::keyClick(m_window, Qt::Key_Return);
        if (!waitUntil([&] { return overlay.confirmations() > confirmedBefore; }, stepTimeoutMs))
            report.problems.append(QStringLiteral("Return on ") + describeText(focused) + QStringLiteral(" after a full Tab round does not confirm"));
    }
    report.problems.removeDuplicates();
    return report;
}

} // namespace tollis::test
