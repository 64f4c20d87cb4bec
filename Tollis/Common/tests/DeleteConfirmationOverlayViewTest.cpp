// The shared delete confirmation, hosted by a tiny view with the real
// component: what the buttons and the backdrop do, with and without the
// loading flag, how the title is looked up, and the keyboard: the focus held
// inside while it is open, Escape and Return, where the focus goes after,
// and nothing of it left in the tree or the Tab chain while hidden.
#include <TestEnvironment.h>

#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QTranslator>
#include <QtQml/QQmlExtensionPlugin>

#include "AccessibilityCheck.h"
#include "MainWindowFixture.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::test::AccessibilityCheck;
using tollis::test::findItem;
using tollis::test::waitUntil;

namespace {

// The host keeps the counts and the flags, as a screen would: its delete
// button opens the confirmation, an answer closes it unless `keepOpen`.
// Behind it are controls the keyboard must not reach while it is open, a
// window Escape shortcut (a sheet's) and an alert that may open above it.
const char hostQml[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    id: host
    width: 640
    height: 480
    property int confirms: 0
    property int cancels: 0
    property int windowEscapes: 0
    property bool loading: false
    property bool open: true
    property bool keepOpen: true
    property bool hideDeleteOnConfirm: false
    property string question: "short"
    property Item after: null
    property Item afterConfirm: null
    // A screen's keeper, which hands on the keyboard a lost control had.
    property bool keeper: false

    FocusKeeper {
        container: host.keeper ? host : null
    }

    function stealFocus() { lastBehind.forceActiveFocus() }
    function openAlert() { alert.open() }

    Shortcut {
        sequence: "Escape"
        onActivated: host.windowEscapes += 1
    }

    Column {
        Button { objectName: "firstBehind"; text: "First" }
        Button {
            objectName: "deleteButton"
            text: "Delete"
            visible: !(host.hideDeleteOnConfirm && host.confirms > 0)
            onClicked: host.open = true
        }
        Button { id: lastBehind; objectName: "lastBehind"; text: "Last" }
        Button { objectName: "hiddenBehind"; text: "Hidden"; visible: false }
    }

    DeleteConfirmationOverlayView {
        objectName: "overlay"
        visible: host.open
        iconSystemName: "trash"
        title: host.question
        confirmTitleKey: "common-close-button"
        cancelTitleKey: "no-such-key-in-the-tables"
        tint: "#FF3B30"
        isLoading: host.loading
        focusAfterClose: host.after
        focusAfterConfirm: host.afterConfirm
        onConfirm: { host.confirms += 1; host.open = host.keepOpen }
        onCancel: { host.cancels += 1; host.open = host.keepOpen }
    }

    Dialog {
        id: alert
        objectName: "alert"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "Something failed"
        standardButtons: Dialog.Ok
    }
}
)";

void click(QQuickView &view, QQuickItem *item)
{
    tollis::test::clickCentre(&view, item);
}

class DeleteConfirmationOverlayViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_translator.load(QStringLiteral(":/i18n/tollis_en.qm")));
        QCoreApplication::installTranslator(&m_translator);
    }

    void show(const QVariantMap &initial = {})
    {
        ASSERT_TRUE(tollis::test::showHost(m_view, hostQml, QStringLiteral("Host.qml"), initial));
        m_host = m_view.rootObject();
        m_overlay = item("overlay");
        ASSERT_TRUE(m_overlay);
    }

    // The confirmation's parts exist only while it shows.
    void findParts()
    {
        m_confirm = item("deleteConfirmationConfirm");
        m_cancel = item("deleteConfirmationCancel");
        m_title = item("deleteConfirmationTitle");
        m_card = item("deleteConfirmationCard");
        ASSERT_TRUE(m_confirm && m_cancel && m_title && m_card);
    }

    QQuickItem *item(const char *name) const { return findItem(m_host, QString::fromLatin1(name)); }
    QQuickItem *focused() const { return m_view.activeFocusItem(); }
    bool focusInOverlay() const { return focused() && m_overlay->isAncestorOf(focused()); }
    void clickBackdrop() { QTest::mouseClick(&m_view, Qt::LeftButton, Qt::NoModifier, QPoint(630, 470)); }
    int count(const char *name) const { return m_host->property(name).toInt(); }

    // Opens the confirmation with a click on the host's delete button.
    void openWithDeleteButton()
    {
        click(m_view, item("deleteButton"));
        ASSERT_TRUE(waitUntil([&] { return m_overlay->isVisible() && item("deleteConfirmationConfirm") && focusInOverlay(); }));
    }

    QTranslator m_translator;
    QQuickView m_view;
    QQuickItem *m_host = nullptr;
    QQuickItem *m_overlay = nullptr;
    QQuickItem *m_confirm = nullptr;
    QQuickItem *m_cancel = nullptr;
    QQuickItem *m_title = nullptr;
    QQuickItem *m_card = nullptr;
};

TEST_F(DeleteConfirmationOverlayViewTest, buttonsAndBackdropRunTheHostsActions)
{
    show();
    findParts();
    EXPECT_EQ(m_card->width(), 260);
    // A key shows its text; a text that is no key shows itself.
    EXPECT_EQ(m_confirm->property("text").toString(), QStringLiteral("Close"));
    EXPECT_EQ(m_cancel->property("text").toString(), QStringLiteral("no-such-key-in-the-tables"));
    EXPECT_EQ(m_title->property("text").toString(), QStringLiteral("short"));

    click(m_view, m_confirm);
    click(m_view, m_cancel);
    clickBackdrop();
    click(m_view, m_card); // the card itself is no backdrop
    EXPECT_EQ(count("confirms"), 1);
    EXPECT_EQ(count("cancels"), 2);
}

TEST_F(DeleteConfirmationOverlayViewTest, whileLoadingOnlyTheBackdropAndEscapeCancelAndTheFocusStaysInside)
{
    show();
    findParts();
    ASSERT_TRUE(waitUntil([&] { return focused() == m_confirm; }));
    m_host->setProperty("loading", true);
    EXPECT_FALSE(m_confirm->isEnabled());
    EXPECT_FALSE(m_cancel->isEnabled());
    EXPECT_TRUE(m_confirm->property("text").toString().isEmpty()) << "the spinner stands in for the label";
    EXPECT_EQ(AccessibilityCheck::itemFor(m_confirm).name, QStringLiteral("Close")) << "still named for a screen reader";
    EXPECT_EQ(m_cancel->property("text").toString(), QStringLiteral("no-such-key-in-the-tables"));

    click(m_view, m_confirm);
    click(m_view, m_cancel);
    clickBackdrop();
    EXPECT_EQ(count("confirms"), 0);
    EXPECT_EQ(count("cancels"), 1);

    // The disabled button let the focus go; it stays in the confirmation,
    // which Tab does not leave and Escape still cancels.
    ASSERT_TRUE(waitUntil([&] { return focusInOverlay(); }));
    QTest::keyClick(&m_view, Qt::Key_Tab);
    QTest::keyClick(&m_view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(focusInOverlay());
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(count("confirms"), 0);
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_EQ(count("cancels"), 2);

    m_host->setProperty("loading", false);
    EXPECT_EQ(m_confirm->property("text").toString(), QStringLiteral("Close"));
    click(m_view, m_confirm);
    EXPECT_EQ(count("confirms"), 1);
}

TEST_F(DeleteConfirmationOverlayViewTest, longTitleWrapsInsideTheCardWhichGrows)
{
    show();
    findParts();
    const qreal shortHeight = m_card->height();
    const QString question = QStringLiteral("¿Eliminar la lista «Preparación del lanzamiento del segundo trimestre» "
                                            "con todas sus tareas? <b>Esto no se puede deshacer.</b>");
    m_host->setProperty("question", question);
    EXPECT_EQ(m_title->property("text").toString(), question) << "shown unchanged, as plain text";
    // The layout settles on the next polish.
    EXPECT_TRUE(waitUntil([&] { return m_card->height() > shortHeight + 20; })) << m_card->height();
    EXPECT_EQ(m_card->width(), 260);
    EXPECT_LE(m_title->width(), 260 - 2 * 24);

    tollis::test::saveArtifact(&m_view, QStringLiteral("delete-confirmation"));
}

// Both labels read on their fills in the light and the dark palette: white
// on the red's fill shade, and Cancel's black on white.
TEST_F(DeleteConfirmationOverlayViewTest, buttonLabelsReadOnTheirFillsInLightAndDark)
{
    using tollis::app::Color;
    show();
    findParts();
    for (const auto &p : tollis::test::bothPalettes) {
        SCOPED_TRACE(p.name);
        const tollis::test::PaletteOverride palette(p.palette());
        const QColor card = Color::modalBackground();
        ASSERT_TRUE(waitUntil([&] {
            return m_card->property("color").value<QColor>() == card
                   && m_title->property("color").value<QColor>() == p.palette().color(QPalette::WindowText);
        })) << qPrintable(m_title->property("color").value<QColor>().name());
        for (QQuickItem *button : {m_confirm, m_cancel}) {
            const double ratio = tollis::test::contrastAsDrawn(button->property("contentItem").value<QQuickItem *>(),
                                                               button->property("background").value<QQuickItem *>(), card);
            EXPECT_GE(ratio, Color::readableContrast) << qPrintable(button->objectName());
        }
        tollis::test::saveArtifact(&m_view, QStringLiteral("delete-confirmation-") + QLatin1String(p.name));
    }
}

TEST_F(DeleteConfirmationOverlayViewTest, theKeyboardStaysInsideEscapeCancelsFromEveryStopAndReturnConfirms)
{
    show({{QStringLiteral("open"), false}, {QStringLiteral("keepOpen"), false}});
    AccessibilityCheck check(&m_view);
    tollis::test::OverlayUnderCheck overlay;
    overlay.open = [&] { click(m_view, item("deleteButton")); };
    overlay.item = [&] { return m_overlay; };
    overlay.confirmations = [&] { return count("confirms"); };
    const tollis::test::OverlayKeyboardReport keys = check.checkOverlay(overlay);
    EXPECT_TRUE(keys.isClean()) << keys.describe();
    EXPECT_EQ(keys.cycleNames(), (QStringList{QStringLiteral("Close"), QStringLiteral("no-such-key-in-the-tables")})) << keys.describe();
    EXPECT_EQ(count("confirms"), 1);
    EXPECT_GE(count("cancels"), 2) << "Escape from each of the two buttons";
    EXPECT_EQ(count("windowEscapes"), 0) << "the window's Escape waits while the confirmation is open";

    // A keyboard user sees where the focus is: Tab shows the ring.
    openWithDeleteButton();
    QTest::keyClick(&m_view, Qt::Key_Tab);
    QTest::keyClick(&m_view, Qt::Key_Tab);
    findParts();
    ASSERT_EQ(focused(), m_confirm);
    EXPECT_TRUE(m_confirm->property("visualFocus").toBool());
    tollis::test::saveArtifact(&m_view, QStringLiteral("delete-confirmation-keyboard"));

    // Closed, Escape is the window's again.
    QTest::keyClick(&m_view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !m_overlay->isVisible(); }));
    QTest::keyClick(&m_view, Qt::Key_Escape);
    EXPECT_EQ(count("windowEscapes"), 1);
}

TEST_F(DeleteConfirmationOverlayViewTest, hiddenItLeavesNothingInTheTreeOrTheTabChain)
{
    show({{QStringLiteral("open"), false}, {QStringLiteral("keepOpen"), false}});
    AccessibilityCheck check(&m_view);
    const auto checkHost = [&] {
        EXPECT_FALSE(item("deleteConfirmationConfirm"));
        tollis::test::AccessibilityReport report;
        check.checkUnseen(report);
        check.checkTabOrder(report);
        EXPECT_TRUE(report.unseen.isEmpty() && !report.tabTrap) << report.describe();
        EXPECT_EQ(report.tabOrderNames(), (QStringList{QStringLiteral("First"), QStringLiteral("Delete"), QStringLiteral("Last")}));
    };
    checkHost();
    openWithDeleteButton();
    QTest::keyClick(&m_view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !m_overlay->isVisible(); }));
    checkHost();
}

// Where the focus goes once the confirmation closes.
struct AfterClose
{
    const char *name;
    const char *focusAfterClose; // an item of the host, or none
    bool openerHiddenByTheDeletion;
    const char *expected;
};

void PrintTo(const AfterClose &afterClose, std::ostream *out)
{
    *out << afterClose.name;
}

class DeleteConfirmationFocusAfterCloseTest : public DeleteConfirmationOverlayViewTest, public testing::WithParamInterface<AfterClose>
{
};

TEST_P(DeleteConfirmationFocusAfterCloseTest, goesToASensibleShownControl)
{
    const AfterClose &afterClose = GetParam();
    show({{QStringLiteral("open"), false}, {QStringLiteral("keepOpen"), false},
          {QStringLiteral("hideDeleteOnConfirm"), afterClose.openerHiddenByTheDeletion}});
    if (afterClose.focusAfterClose)
        m_host->setProperty("after", QVariant::fromValue(item(afterClose.focusAfterClose)));
    openWithDeleteButton();
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !m_overlay->isVisible(); }));
    EXPECT_EQ(count("confirms"), 1);
    ASSERT_TRUE(waitUntil([&] { return focused() && focused()->objectName() == QLatin1String(afterClose.expected); }))
        << (focused() ? qPrintable(focused()->objectName()) : "nothing");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteConfirmationFocusAfterCloseTest,
    testing::Values(AfterClose{"theGivenItem", "lastBehind", false, "lastBehind"},
                    AfterClose{"theOpenerWhenTheGivenItemIsHidden", "hiddenBehind", false, "deleteButton"},
                    AfterClose{"theOpenerWithoutAGivenItem", nullptr, false, "deleteButton"},
                    // A deleted row takes its delete button with it.
                    AfterClose{"theHostsFirstControlWhenTheOpenerWentWithTheDeletion", nullptr, true, "firstBehind"}),
    [](const testing::TestParamInfo<AfterClose> &param) { return std::string(param.param.name); });

// A host whose opener may go with the deletion names where the keyboard
// goes after Confirm; a cancel, even after an earlier confirm, still hands
// it back. A tap on the backdrop while the action runs counts as after
// Confirm.
TEST_F(DeleteConfirmationOverlayViewTest, focusAfterConfirmServesOnlyACloseThatFollowsAConfirm)
{
    show({{QStringLiteral("open"), false}, {QStringLiteral("keepOpen"), false}});
    m_host->setProperty("afterConfirm", QVariant::fromValue(item("lastBehind")));
    const auto focusedIs = [&](const char *name) {
        return waitUntil([&] { return !m_overlay->isVisible() && focused() && focused()->objectName() == QLatin1String(name); });
    };

    openWithDeleteButton();
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_TRUE(focusedIs("lastBehind")) << (focused() ? qPrintable(focused()->objectName()) : "nothing");

    openWithDeleteButton();
    QTest::keyClick(&m_view, Qt::Key_Escape);
    ASSERT_TRUE(focusedIs("deleteButton")) << (focused() ? qPrintable(focused()->objectName()) : "nothing");

    // Confirmed and busy, then closed by the backdrop.
    m_host->setProperty("keepOpen", true);
    openWithDeleteButton();
    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_EQ(count("confirms"), 2);
    m_host->setProperty("loading", true);
    m_host->setProperty("keepOpen", false);
    clickBackdrop();
    ASSERT_TRUE(focusedIs("lastBehind")) << (focused() ? qPrintable(focused()->objectName()) : "nothing");
    EXPECT_EQ(count("cancels"), 2);
}

// On a screen whose keeper hands on the keyboard of a control that went
// away: the confirm button, disabled while the action runs, lets the
// keyboard go, and it must stay in the confirmation (a screen reader would
// read out a control behind it), then go where the host asked once it
// closes.
TEST_F(DeleteConfirmationOverlayViewTest, whileTheActionRunsTheKeyboardNeverVisitsTheScreenBehind)
{
    show({{QStringLiteral("keeper"), true}, {QStringLiteral("open"), false}});
    m_host->setProperty("afterConfirm", QVariant::fromValue(item("firstBehind")));
    openWithDeleteButton();
    findParts();
    ASSERT_TRUE(waitUntil([&] { return focused() == m_confirm; }));
    // The keeper has seen the confirm button take the keyboard.
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    QStringList behind;
    QObject::connect(&m_view, &QQuickWindow::activeFocusItemChanged, m_host, [&] {
        if (m_overlay->isVisible() && focused() && !m_overlay->isAncestorOf(focused()))
            behind.append(focused()->objectName());
    });

    QTest::keyClick(&m_view, Qt::Key_Return);
    ASSERT_EQ(count("confirms"), 1);
    m_host->setProperty("loading", true);
    // What the disabled button set off (the keeper looks later) has run.
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    EXPECT_TRUE(focusInOverlay());
    EXPECT_EQ(behind, QStringList());

    m_host->setProperty("loading", false);
    m_host->setProperty("open", false);
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    ASSERT_TRUE(focused());
    EXPECT_EQ(focused()->objectName(), QStringLiteral("firstBehind"));
}

TEST_F(DeleteConfirmationOverlayViewTest, focusTakenByTheScreenBehindComesBackButAnAlertAboveKeepsIt)
{
    show({{QStringLiteral("open"), false}, {QStringLiteral("keepOpen"), false}});
    openWithDeleteButton();
    findParts();
    QTest::keyClick(&m_view, Qt::Key_Tab);
    ASSERT_EQ(focused(), m_cancel);

    // A screen that moves the focus behind the open confirmation.
    QMetaObject::invokeMethod(m_host, "stealFocus");
    ASSERT_TRUE(waitUntil([&] { return focused() == m_cancel; })) << "back where the user left it";

    // An alert opened above takes the keyboard and, closed, hands it back.
    QMetaObject::invokeMethod(m_host, "openAlert");
    QQuickItem *alert = tollis::test::popupItemOf(m_host->findChild<QObject *>(QStringLiteral("alert")));
    const auto focusInAlert = [&] { return alert && focused() && (focused() == alert || alert->isAncestorOf(focused())); };
    ASSERT_TRUE(waitUntil(focusInAlert));
    // What the focus change queued (a trap takes the focus back later) has run.
    ASSERT_TRUE(tollis::test::waitUntilDueEventsRan());
    EXPECT_TRUE(focusInAlert()) << "the confirmation does not pull it back";
    QTest::keyClick(&m_view, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return focused() == m_cancel; }));
    EXPECT_TRUE(m_overlay->isVisible()) << "Escape closed the alert only";
    EXPECT_EQ(count("cancels"), 0);
}

} // namespace
