// The accessibility check on tiny windows whose faults are known: each
// fault is reported once, and what is fine (a decorative picture, a field
// whose label is its name, re-choosing the chosen option, rows a list can
// scroll to) is not. The overlay check finds an overlay that lets Tab out
// and ignores Escape.
#include "AccessibilityCheck.h"

#include <TestEnvironment.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "QuickTestHelpers.h"

#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

#include <memory>

// Q_IMPORT_QML_PLUGIN registers the statically linked Tollis QML plugin, so that `import Tollis`
// in the third test's window resolves and gives it FocusScroller.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::test::AccessibilityCheck;
using tollis::test::AccessibilityReport;
using tollis::test::AccessibleItem;

namespace {

// Each test builds one small window from inline QML. The engine is kept in the fixture, so the
// window and its items live until the test ends.
class AccessibilityCheckTest : public testing::Test
{
protected:
    // Returns null when the QML creates no root object, when the root is not a QQuickWindow, or
    // when the window is not exposed and laid out within waitLimitMs. The tests ASSERT on that
    // null before they build a check.
    QQuickWindow *load(const QByteArray &qml)
    {
        // Each call replaces the previous engine and destroys the windows it made, so a window
        // pointer from an earlier load() is no longer valid after another load().
        m_engine = std::make_unique<QQmlApplicationEngine>();
        // The application's module, for FocusScroller; Qt's own style.
        m_engine->addImportPath(QStringLiteral("qrc:/"));
        m_engine->loadData(qml);
        if (m_engine->rootObjects().isEmpty())
            return nullptr;
        auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        // Waiting for exposure and layout matters because the check judges real geometry. Zero
        // sizes, clips and positions outside the window only count once the items are laid out.
        if (!window || !QTest::qWaitForWindowExposed(window, tollis::test::waitLimitMs) || !tollis::test::waitUntilLaidOut(window))
            return nullptr;
        return window;
    }

    // Reports are compared by objectName because several reported items have an empty accessible
    // name. The list keeps the report's order, so a reordered or duplicated entry fails the
    // comparison.
    static QStringList objectNames(const QList<AccessibleItem> &items)
    {
        QStringList names;
        for (const AccessibleItem &item : items)
            names.append(item.objectName);
        return names;
    }

    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

// One window holds a known fault, or a known non-fault, per control, and run() goes through names,
// presses and Tab in one pass. With no reset set, the `presses` counter adds up every press action
// that ran a click.
TEST_F(AccessibilityCheckTest, reportsNamelessItemsAndPressesThatDoNothingAndLeavesTheRestAlone)
{
    QQuickWindow *window = load(R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            width: 420; height: 480; visible: true
            property int presses: 0
            Column {
                spacing: 4
                ToolButton {
                    objectName: "iconOnly"
                    icon.name: "user-trash-symbolic"
                    display: AbstractButton.IconOnly
                    onClicked: presses++
                    Accessible.onPressAction: clicked()
                }
                Button { objectName: "doesNothing"; text: "Does nothing" }
                Button { objectName: "counts"; text: "Count"; onClicked: presses++; Accessible.onPressAction: clicked() }
                Label { text: "Pressed " + presses + " times" }
                Image { width: 16; height: 16; Accessible.role: Accessible.Graphic }
                MenuSeparator {}
                Row {
                    Label { text: "Email" }
                    TextField { objectName: "labelBesideOnly" }
                }
                Row {
                    Label { id: nameLabel; text: "Name" }
                    TextField { objectName: "labelIsName"; Accessible.name: nameLabel.text }
                }
                Button { objectName: "untranslated"; text: "settings-close-button"; enabled: false }
                ItemDelegate { objectName: "rowWithoutAction"; text: "Row"; onClicked: presses++ }
                Switch { objectName: "markOnly"; text: "Wi-Fi"; onToggled: presses++ }
                Switch {
                    objectName: "toggles"
                    text: "Bluetooth"
                    onToggled: presses++
                    Accessible.onToggleAction: { toggle(); toggled() }
                }
                RadioButton {
                    objectName: "chosen"
                    text: "Chosen"
                    checked: true
                    Accessible.onToggleAction: if (!checked) { toggle(); toggled() }
                }
            }
        }
    )");
    ASSERT_TRUE(window);

    AccessibilityCheck check(window);
    const AccessibilityReport report = check.run();

    // iconOnly shows only an icon, so it has no name. labelBesideOnly has a Label beside it that
    // is not its name. untranslated's text looks like a translation key, which counts as no name
    // even though the button is disabled. labelIsName takes its name from the label, so it is not
    // reported.
    EXPECT_EQ(objectNames(report.unnamed), (QStringList{QStringLiteral("iconOnly"), QStringLiteral("labelBesideOnly"),
                                                         QStringLiteral("untranslated")}))
        << report.describe();
    ASSERT_EQ(report.unnamed.size(), 3);
    // The hint for the second unnamed item is the text of the Label in the same Row.
    EXPECT_EQ(report.unnamed[1].labelBeside, QStringLiteral("Email")) << "the hint names the label a sighted user reads";
    // doesNothing and rowWithoutAction have no onPressAction, so their press action changes
    // nothing. markOnly flips its mark without emitting toggled, so its onToggled never runs.
    EXPECT_EQ(objectNames(report.silentPresses), (QStringList{QStringLiteral("doesNothing"), QStringLiteral("rowWithoutAction"),
                                                               QStringLiteral("markOnly")}))
        << report.describe();
    // The empty string is iconOnly, which worked but has no name. Chosen is left out of both
    // pressed and silentPresses, because it already reports itself checked and its action rightly
    // does nothing.
    EXPECT_EQ(report.pressedNames(), (QStringList{QString(), QStringLiteral("Count"), QStringLiteral("Bluetooth")}));
    // The count is 3: iconOnly, counts and toggles each add one. A press that ran twice, or a
    // silent press that ran at all, would change the total.
    EXPECT_EQ(window->property("presses").toInt(), 3) << "each working press ran once";
    EXPECT_FALSE(report.isClean());
    EXPECT_FALSE(report.tabTrap);
    // There are eight stops, and two of them are empty names (iconOnly and labelBesideOnly). The
    // disabled untranslated button and the ItemDelegate row do not appear in the order.
    EXPECT_EQ(report.tabOrderNames(), (QStringList{QString(), QStringLiteral("Does nothing"), QStringLiteral("Count"), QString(),
                                                   QStringLiteral("Name"), QStringLiteral("Wi-Fi"), QStringLiteral("Bluetooth"),
                                                   QStringLiteral("Chosen")}))
        << report.describe();
}

// A TextArea takes Tab as text, so focus cannot move past it. The walk stops at Notes and never
// reaches "After".
TEST_F(AccessibilityCheckTest, aFieldThatKeepsTabIsReportedAsATrap)
{
    QQuickWindow *window = load(R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            width: 300; height: 300; visible: true
            Column {
                Button { text: "Before" }
                TextArea { id: notes; objectName: "notes"; Accessible.name: "Notes" }
                Button { text: "After" }
            }
        }
    )");
    ASSERT_TRUE(window);

    AccessibilityCheck check(window);
    AccessibilityReport report;
    // Only the Tab walk runs here, so no reset or press handling is needed.
    check.checkTabOrder(report);

    ASSERT_TRUE(report.tabTrap) << report.describe();
    EXPECT_EQ(report.tabTrap->objectName, QStringLiteral("notes"));
    EXPECT_EQ(report.tabOrderNames(), (QStringList{QStringLiteral("Before"), QStringLiteral("Notes")}));
}

// Each hidden button is hidden in a different way, so each reason string can be matched exactly.
// The two lists differ only in FocusScroller, which separates rows that are reachable from rows
// left out of view.
TEST_F(AccessibilityCheckTest, itemsAUserCannotSeeAreReportedWhereTheTreeOrTabStillHasThem)
{
    QQuickWindow *window = load(R"(
        import QtQuick
        import QtQuick.Controls
        import Tollis
        Window {
            width: 400; height: 400; visible: true
            Column {
                Button { objectName: "shown"; text: "Shown" }
                Item { visible: false; Button { objectName: "hidden"; text: "Hidden" } }
                Button { objectName: "empty"; text: "Empty"; width: 0; height: 0 }
                Button { objectName: "clear"; text: "Clear"; opacity: 0 }
                Rectangle {
                    width: 100; height: 30; clip: true
                    Button { objectName: "clipped"; text: "Clipped"; y: 40 }
                }
                ListView {
                    objectName: "scrolls"
                    width: 200; height: 80; clip: true
                    model: 6
                    delegate: Button { required property int index; objectName: "row" + index; text: "Row " + index; height: 40 }
                }
                ListView {
                    width: 200; height: 80; clip: true
                    FocusScroller.enabled: true
                    model: 6
                    delegate: Button { required property int index; objectName: "kept" + index; text: "Kept " + index; height: 40 }
                }
            }
            Button { objectName: "away"; text: "Away"; x: 500 }
        }
    )");
    ASSERT_TRUE(window);

    AccessibilityCheck check(window);
    AccessibilityReport report;
    // The tree check leaves out rows of either list that sit below the fold, because a view can
    // scroll to them. Only the five buttons that no scrolling reveals are expected, in tree order.
    // "away" sits at x 500 in a window 400 wide.
    check.checkUnseen(report);
    QStringList problems;
    for (const AccessibleItem &item : std::as_const(report.unseen))
        problems.append(item.objectName + QStringLiteral(": ") + item.problem);
    // Rows a list can scroll to are there for the user.
    EXPECT_EQ(problems, (QStringList{QStringLiteral("hidden: in the accessibility tree while invisible"),
                                     QStringLiteral("empty: in the accessibility tree while zero-sized"),
                                     QStringLiteral("clear: in the accessibility tree while transparent"),
                                     QStringLiteral("clipped: in the accessibility tree while outside its clip"),
                                     QStringLiteral("away: in the accessibility tree while outside the window")}))
        << report.describe();

    // Tab skips the hidden one but lands on the others, and on rows below
    // the fold of the list that does not follow the focus.
    AccessibilityReport tabs;
    // The Tab walk lands on each stop, and unseen gets an entry for every stop that is not visible
    // at the moment it takes focus.
    check.checkTabOrder(tabs);
    QStringList reached;
    for (const AccessibleItem &item : std::as_const(tabs.unseen))
        reached.append(item.objectName + QStringLiteral(": ") + item.problem);
    EXPECT_TRUE(reached.contains(QStringLiteral("empty: reached by Tab while zero-sized"))) << tabs.describe();
    EXPECT_TRUE(reached.contains(QStringLiteral("clipped: reached by Tab while outside its clip"))) << tabs.describe();
    // With rows 40 high in a view 80 high, rows 0 and 1 fill the first list. Row 2 is the first
    // one Tab reaches while it is still scrolled out of view.
    EXPECT_TRUE(reached.contains(QStringLiteral("row2: reached by Tab while scrolled out of its view"))) << tabs.describe();
    // The second list has FocusScroller enabled and scrolls each focused row into view, so none of
    // its "kept" rows is reported.
    EXPECT_FALSE(reached.join(QLatin1Char(' ')).contains(QStringLiteral("kept"))) << tabs.describe();
    // An item under an invisible parent never takes focus, so Tab never lands on "hidden".
    EXPECT_FALSE(reached.join(QLatin1Char(' ')).contains(QStringLiteral("hidden"))) << tabs.describe();
    EXPECT_FALSE(tabs.isClean());
}

// The overlay is a plain Rectangle that only moves focus to Confirm when it is shown. Nothing
// keeps Tab inside it or handles Escape, so checkOverlay must report both faults.
TEST_F(AccessibilityCheckTest, anOverlayThatLetsTabOutAndIgnoresEscapeIsReported)
{
    QQuickWindow *window = load(R"(
        import QtQuick
        import QtQuick.Controls
        Window {
            id: window
            width: 400; height: 300; visible: true
            property bool open: false
            property int confirms: 0
            Column {
                Button { objectName: "opener"; text: "Delete"; onClicked: window.open = true }
                Button { text: "Behind" }
            }
            // Hand-made: it takes the focus but keeps nothing else.
            Rectangle {
                objectName: "overlay"
                anchors.fill: parent
                visible: window.open
                color: "#80000000"
                Column {
                    anchors.centerIn: parent
                    Button { id: confirm; text: "Confirm"; onClicked: { window.confirms += 1; window.open = false } }
                    Button { text: "Cancel"; onClicked: window.open = false }
                }
                onVisibleChanged: if (visible) confirm.forceActiveFocus()
            }
        }
    )");
    ASSERT_TRUE(window);
    // Both items are found by objectName below the content item. The overlay is the Rectangle
    // whose visibility follows the window's `open` property.
    QQuickItem *opener = tollis::test::findItem(window->contentItem(), QStringLiteral("opener"));
    QQuickItem *overlay = tollis::test::findItem(window->contentItem(), QStringLiteral("overlay"));

    AccessibilityCheck check(window);
    tollis::test::OverlayUnderCheck under;
    // Opening goes through a real click on the opener, so every step of checkOverlay starts the
    // way a user would.
    under.open = [&] { tollis::test::clickCentre(window, opener); };
    // The same Rectangle is returned every time. It counts as closed once `open` turns false and
    // hides it, and checkOverlay reads that as the overlay having closed.
    under.item = [&] { return overlay; };
    // `confirms` goes up only in Confirm's click handler. This lets the Escape and Return steps
    // tell whether the confirming action ran.
    under.confirmations = [&] { return window->property("confirms").toInt(); };
    const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(under);
    ASSERT_FALSE(keys.isClean());
    // The first problem reported is Tab leaving the overlay. From Cancel, focus moves on to the
    // buttons behind it.
    EXPECT_TRUE(keys.problems.first().contains(QStringLiteral("Tab from")) && keys.problems.first().contains(QStringLiteral("leaves it for")))
        << keys.describe();
    // The last problem reported is an Escape step: with no key handling in the Rectangle, the
    // overlay stays open.
    EXPECT_TRUE(keys.problems.last().startsWith(QStringLiteral("Escape on ")) && keys.problems.last().endsWith(QStringLiteral("does not close it")))
        << keys.describe();
}

} // namespace
