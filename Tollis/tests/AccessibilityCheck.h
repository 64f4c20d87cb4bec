#pragma once

// The accessibility check of window tests: it reads a window the way a
// screen reader does, through QAccessible with the desktop's accessibility
// bridge switched on, and reports actionable items without a name, press
// actions that do not do what a click does, items a user cannot see that are
// still in the tree or the Tab chain, and the Tab order. A second call checks
// an open overlay (a confirmation, alert, popover, menu or sheet) from the
// keyboard.
//
// In a screen's window test:
//   tests.cmake:  tollis_app_test(<Folder> <Screen>WindowTest GUI LIBS Tollis::AccessibilityCheck)
//   the test:     #include "AccessibilityCheck.h"
//                 tollis::test::AccessibilityCheck check(window);
//                 check.setScope(screenItem);            // default: the whole window
//                 check.leaveOut(partWithItsOwnTest);    // optional, any number
//                 check.setReset([&] { ... });           // before each press: the screen as it was
//                 check.skipPress(buttonThatMustNotRun); // optional
//                 const tollis::test::AccessibilityReport report = check.run();
//                 EXPECT_TRUE(report.isClean()) << report.describe();
//                 EXPECT_EQ(report.tabOrderNames(), (QStringList{...}));
//
// An open overlay from the keyboard (see checkOverlay below):
//                 tollis::test::OverlayUnderCheck overlay;
//                 overlay.open = [&] { clickCentre(window, deleteButton); };
//                 overlay.item = [&] { return item("myDeleteConfirmation"); };  // or popupItemOf(popup)
//                 overlay.confirmations = [&] { return int(confirmSpy.count()); };
//                 const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
//                 EXPECT_TRUE(keys.isClean()) << keys.describe();
//                 EXPECT_EQ(keys.cycleNames(), (QStringList{"Delete", "Cancel"}));
// run() presses every press action in the scope, as a screen reader's
// "activate" does, and compares what the bridge shows before and after. So
// the reset must bring back the state under check: close what a press opens
// (sheets, popups, editors) and undo what it chose, or the next press that
// would choose the same thing looks like one that changes nothing. A popup
// lives in the window's overlay: check it with its contentItem's parent as
// the scope.
//
// With Qt 6.4 a control's press action does nothing by itself (and on a
// checkable one only flips `checked`): give every button, row and menu item
// `Accessible.onPressAction: clicked()`, and checkable ones
// `Accessible.onToggleAction: { toggle(); toggled() }` and the same for
// `onPressAction`.
// The check needs the test services' session bus (scripts/with-test-services.sh).

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

class QQuickItem;
class QQuickWindow;

namespace tollis::test {

// One item as the bridge shows it to a screen reader.
struct AccessibleItem
{
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::State state;
    QString objectName;
    QString className;
    // For an item without a name: the visible text beside it that is not its
    // name, which is what a sighted user reads as its label.
    QString labelBeside;
    // For an item in silentPresses: what is wrong with its press action.
    QString problem;
    QPointer<QObject> object;

    [[nodiscard]] std::string describe() const;
};

struct AccessibilityReport
{
    // Items a user can act on (press, toggle, type, focus) without a name.
    // A name that is a translation key counts as none: the table lacks it.
    QList<AccessibleItem> unnamed;
    // Items whose press action does not do what a click does: it left every
    // window as it was (choosing an item that already reports itself
    // selected or checked may), a clickable control offers none, or a
    // checkable one flips its mark without telling its listeners.
    QList<AccessibleItem> silentPresses;
    // Items whose press action changed something.
    QList<AccessibleItem> pressed;
    // Where Tab goes from the window's start, once round.
    QList<AccessibleItem> tabOrder;
    // The item Tab could not leave, if any.
    std::optional<AccessibleItem> tabTrap;
    // Items a user cannot see that a screen reader or Tab still reaches:
    // actionable items in the tree that are invisible, empty, fully
    // transparent or outside what clips them (content a view can scroll to
    // counts as seen), and Tab stops that are any of these when Tab lands on
    // them (a stop outside its scrolling view too: see FocusScroller).
    // `problem` says which.
    QList<AccessibleItem> unseen;

    [[nodiscard]] bool isClean() const
    {
        return unnamed.isEmpty() && silentPresses.isEmpty() && !tabTrap && unseen.isEmpty();
    }
    [[nodiscard]] QStringList tabOrderNames() const;
    [[nodiscard]] QStringList pressedNames() const;
    [[nodiscard]] std::string describe() const;
};

// An overlay for checkOverlay(): how the test opens it as a user would, where
// it is while open, and how many times its confirming action has run.
struct OverlayUnderCheck
{
    // Opens the overlay (a click, a key, a model call standing in for one);
    // called before each step, so it must open it again after a cancel.
    std::function<void()> open;
    // The overlay's item while it is open, null or hidden once closed: the
    // DeleteConfirmationOverlayView, or popupItemOf(popup) for a Popup,
    // Dialog or Menu. Asked anew each time (a loader remakes it).
    std::function<QQuickItem *()> item;
    // How many times the confirming action has run so far. Leave it empty
    // for an overlay with nothing to confirm (a popover): the Return step is
    // skipped then.
    std::function<int()> confirmations;
};

// What checkOverlay() found; `problems` is empty when the overlay behaves.
struct OverlayKeyboardReport
{
    QStringList problems;
    // The Tab stops inside, once round, from where Tab comes back to.
    QList<AccessibleItem> cycle;

    [[nodiscard]] bool isClean() const { return problems.isEmpty(); }
    [[nodiscard]] QStringList cycleNames() const;
    [[nodiscard]] std::string describe() const;
};

class AccessibilityCheck
{
public:
    // Switches the bridge on (once per process); a failure is a test failure.
    explicit AccessibilityCheck(QQuickWindow *window);

    // Switches the desktop's accessibility bridge on for this process and
    // waits until Qt Quick serves it; false (with the reason logged) when
    // there is no accessibility bus.
    static bool activate();

    // The name, role and state the bridge gives `object` (an item or a window).
    [[nodiscard]] static AccessibleItem itemFor(QObject *object);
    // The bridge's press action on `object`; false when it has none.
    static bool press(QObject *object);

    // Reports only items inside `scope` (the whole window when unset).
    void setScope(QQuickItem *scope) { m_scope = scope; }
    // Leaves out a part of the scope that its own test checks.
    void leaveOut(QQuickItem *item) { m_leftOut.append(item); }
    // Run before each press, to bring the scope back to the state under check.
    void setReset(std::function<void()> reset) { m_reset = std::move(reset); }
    // Items whose press action the check must not run.
    void skipPress(QQuickItem *item) { m_noPress.append(item); }
    // How long a press on an item already selected or checked, which may
    // change nothing, has to show its effect (any other press must show one).
    void setPressTimeout(int milliseconds) { m_pressTimeoutMs = milliseconds; }

    // Names, press actions, hidden items, then the Tab order (focus is put
    // back after).
    [[nodiscard]] AccessibilityReport run();

    // The keyboard in an open overlay, as a user meets it: the focus starts
    // inside; Tab goes round the stops inside and never leaves, Shift+Tab
    // goes round the other way; Escape closes it from every stop (and from
    // where the focus started) without confirming, and the focus then lands
    // on something a user can see; after one full Tab round, back where the
    // round starts, Return confirms. Each step opens the overlay afresh.
    [[nodiscard]] OverlayKeyboardReport checkOverlay(const OverlayUnderCheck &overlay);

    // The parts of run() on their own.
    [[nodiscard]] QList<AccessibleItem> actionableItems() const;
    [[nodiscard]] QList<AccessibleItem> unnamedItems() const;
    void checkPresses(AccessibilityReport &report);
    void checkTabOrder(AccessibilityReport &report);
    void checkUnseen(AccessibilityReport &report) const;

    // Why a user cannot see `item` ("invisible", "zero-sized",
    // "transparent", "outside its clip", "outside the window"), or empty when
    // they can. With `inView`, content scrolled out of its view counts as
    // unseen too.
    [[nodiscard]] static QString whyUnseen(const QQuickItem *item, bool inView);

private:
    // Runs the reset and waits until what it rebuilt is laid out.
    void resetScope();
    [[nodiscard]] bool isInScope(const QObject *object) const;
    template<typename Visit>
    void forEachActionable(const Visit &visit) const;

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_scope;
    QList<QPointer<QQuickItem>> m_leftOut;
    QList<QPointer<QQuickItem>> m_noPress;
    std::function<void()> m_reset;
    int m_pressTimeoutMs = 1000;
};

} // namespace tollis::test
