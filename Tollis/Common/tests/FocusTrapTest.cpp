// The style's popups from the keyboard, in a plain window (no application
// window to hand the focus back for them): a Dialog, a Menu and a popover
// keep Tab inside while open and close on Escape from every stop, the focus
// goes back to the control that opened them, or stays where the user sent
// it, and a closed popup leaves nothing in the tree or the Tab chain.

#include <TestEnvironment.h>

#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include "AccessibilityCheck.h"
#include "MainWindowFixture.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::test::AccessibilityCheck;
using tollis::test::findItem;
using tollis::test::popupItemOf;
using tollis::test::waitUntil;

namespace {

const char hostQml[] = R"(
import QtQuick
import QtQuick.Controls
import TollisStyle

Item {
    id: host
    width: 640
    height: 480
    property int accepted: 0
    property int duplicates: 0

    Column {
        spacing: 4
        Button { objectName: "first"; text: "First" }
        Button { id: openDialog; objectName: "openDialog"; text: "Open dialog"; onClicked: dialog.open() }
        Button { id: openMenu; objectName: "openMenu"; text: "Open menu"; onClicked: menu.popup(openMenu, 0, openMenu.height) }
        Button { id: openPopover; objectName: "openPopover"; text: "Open popover"; onClicked: popover.open() }
        TextField { id: nameField; objectName: "nameField"; Accessible.name: "Name" }
        Button { objectName: "openSheet"; text: "Open sheet"; onClicked: sheetLoader.active = true }
    }

    // A sheet whose content comes and goes with a loader, its trap always on.
    Loader {
        id: sheetLoader
        objectName: "sheetLoader"
        active: false
        y: 300
        sourceComponent: Item {
            id: sheet
            width: 200
            height: 60
            FocusTrap {
                active: true
                scope: sheet
                keepsFocus: true
                initialFocus: sheetButton
            }
            Button { id: sheetButton; objectName: "sheetButton"; text: "Done" }
        }
    }

    Dialog {
        id: dialog
        objectName: "dialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Delete the list?"
        standardButtons: Dialog.Ok | Dialog.Cancel
        onAccepted: host.accepted += 1
    }

    Menu {
        id: menu
        objectName: "menu"
        MenuItem { text: "Rename"; onTriggered: nameField.forceActiveFocus() }
        MenuItem { text: "Duplicate"; onTriggered: host.duplicates += 1 }
    }

    Popup {
        id: popover
        objectName: "popover"
        parent: openPopover
        y: openPopover.height
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Column {
            Button { objectName: "popoverA"; text: "Today" }
            Button { objectName: "popoverB"; text: "Tomorrow" }
            TextField { objectName: "popoverField"; Accessible.name: "Note" }
        }
    }
}
)";

class FocusTrapTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tollis::test::showHost(m_view, hostQml, QStringLiteral("PopupHost.qml")));
        m_host = m_view.rootObject();
    }

    QQuickItem *item(const char *name) const { return findItem(m_host, QString::fromLatin1(name)); }
    QObject *popup(const char *name) const { return m_host->findChild<QObject *>(QString::fromLatin1(name)); }
    QQuickItem *focused() const { return m_view.activeFocusItem(); }

    // Tab from the window's start to the item named `name`.
    void tabTo(const char *name)
    {
        QQuickItem *target = item(name);
        ASSERT_TRUE(target);
        ASSERT_TRUE(tollis::test::tabTo(&m_view, target, 10)) << tollis::test::keyboardAt(&m_view);
    }

    QQuickView m_view;
    QQuickItem *m_host = nullptr;
};

// A popup and how a user opens it.
struct PopupCase
{
    const char *popup;
    const char *opener;
    bool confirms; // it has a default action Return gives
    QStringList round;
};

void PrintTo(const PopupCase &popupCase, std::ostream *out)
{
    *out << popupCase.popup;
}

class FocusTrapPopupTest : public FocusTrapTest, public testing::WithParamInterface<PopupCase>
{
};

TEST_P(FocusTrapPopupTest, keepsTheKeyboardWhileOpenAndHandsItBackToTheOpener)
{
    const PopupCase &popupCase = GetParam();
    QObject *under = popup(popupCase.popup);
    ASSERT_TRUE(under);
    AccessibilityCheck check(&m_view);
    tollis::test::OverlayUnderCheck overlay;
    overlay.open = [&] {
        tabTo(popupCase.opener);
        QTest::keyClick(&m_view, Qt::Key_Return);
    };
    overlay.item = [&] { return popupItemOf(under); };
    if (popupCase.confirms)
        overlay.confirmations = [&] { return m_host->property("accepted").toInt(); };


    // The picture of it open, from the keyboard.
    overlay.open();
    ASSERT_TRUE(waitUntil([&] { return under->property("opened").toBool(); }));
    ASSERT_TRUE(tollis::test::waitUntilLaidOut(&m_view));
    QTest::keyClick(&m_view, Qt::Key_Tab);
    tollis::test::saveArtifact(&m_view, QStringLiteral("style-") + QLatin1String(popupCase.popup));
    QTest::keyClick(&m_view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !under->property("visible").toBool(); }));

    const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    EXPECT_EQ(keys.cycleNames(), popupCase.round) << keys.describe();

    // Back on the opener, with the focus ring a keyboard user had.
    if (under->property("visible").toBool()) {
        QTest::keyClick(&m_view, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !under->property("visible").toBool(); }));
    }
    ASSERT_TRUE(waitUntil([&] { return focused() == item(popupCase.opener); }))
        << (focused() ? qPrintable(focused()->objectName()) : "nothing");
    EXPECT_TRUE(focused()->property("visualFocus").toBool());

    // Closed, nothing of it is in the tree or the Tab chain.
    tollis::test::AccessibilityReport report;
    check.checkUnseen(report);
    check.checkTabOrder(report);
    EXPECT_TRUE(report.unseen.isEmpty() && !report.tabTrap) << report.describe();
    EXPECT_EQ(report.tabOrderNames(), (QStringList{QStringLiteral("First"), QStringLiteral("Open dialog"), QStringLiteral("Open menu"),
                                                   QStringLiteral("Open popover"), QStringLiteral("Name"), QStringLiteral("Open sheet")}))
        << report.describe();
}

INSTANTIATE_TEST_SUITE_P(
    Popups, FocusTrapPopupTest,
    testing::Values(PopupCase{"dialog", "openDialog", true, {QStringLiteral("OK"), QStringLiteral("Cancel")}},
                    PopupCase{"popover", "openPopover", false, {QStringLiteral("Today"), QStringLiteral("Tomorrow"), QStringLiteral("Note")}},
                    PopupCase{"menu", "openMenu", false, {QStringLiteral("Rename"), QStringLiteral("Duplicate")}}),
    [](const testing::TestParamInfo<PopupCase> &param) { return std::string(param.param.popup); });

TEST_F(FocusTrapTest, aMenuActionThatMovesTheFocusKeepsIt)
{
    tabTo("openMenu");
    QTest::keyClick(&m_view, Qt::Key_Return);
    QObject *menu = popup("menu");
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    // Down to "Rename", chosen with Return: the field it focuses keeps the
    // focus after the menu has gone.
    QTest::keyClick(&m_view, Qt::Key_Down);
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !menu->property("visible").toBool(); }));
    // What the closing queued (a trap takes the focus back later) has run.
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    EXPECT_EQ(focused(), item("nameField"));

    // "Duplicate" moves nothing: the focus goes back to the opener.
    tabTo("openMenu");
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return menu->property("opened").toBool(); }));
    QTest::keyClick(&m_view, Qt::Key_Down);
    QTest::keyClick(&m_view, Qt::Key_Down);
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return m_host->property("duplicates").toInt() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return focused() == item("openMenu"); }));
}

TEST_F(FocusTrapTest, anOpenerHiddenMeanwhileIsNotGivenTheFocus)
{
    tabTo("openDialog");
    QTest::keyClick(&m_view, Qt::Key_Return);
    QObject *dialog = popup("dialog");
    ASSERT_TRUE(waitUntil([&] { return dialog->property("opened").toBool(); }));
    item("openDialog")->setVisible(false);
    QTest::keyClick(&m_view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !dialog->property("visible").toBool(); }));
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    EXPECT_NE(focused(), item("openDialog"));
}

// A sheet unloaded with the keyboard inside hands it back at once, and its
// trap, destroyed later, takes nothing from where the user went meanwhile.
TEST_F(FocusTrapTest, aTrapWhoseScopeIsUnloadedLetsGo)
{
    tabTo("openSheet");
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == QLatin1String("sheetButton"); }));

    const QPointer<QQuickItem> sheet = item("sheetButton")->parentItem();
    auto *loader = m_host->findChild<QObject *>(QStringLiteral("sheetLoader"));
    loader->setProperty("active", false);
    ASSERT_TRUE(waitUntil([&] { return focused() == item("openSheet"); }));

    item("nameField")->forceActiveFocus(Qt::TabFocusReason);
    // The loader leaves the sheet, trap and all, to be deleted when the
    // event loop comes round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waitUntil([&] { return sheet.isNull(); }));
    EXPECT_EQ(focused(), item("nameField"));
    QTest::keyClick(&m_view, Qt::Key_Tab);
    EXPECT_EQ(focused(), item("openSheet"));
}

} // namespace
