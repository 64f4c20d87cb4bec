// The settings forms' button, hosted with the real component: which look
// wins, that every look's title reads on its fill in either palette, and
// that a loading or disabled button takes neither clicks nor keys while only
// the disabled one is dimmed.
#include "MainWindowFixture.h"
#include "QuickTestHelpers.h"
#include "ScreenChecks.h"

#include <Color.h>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

// Links the statically built Tollis QML plugin, so `import Tollis` in hostQml resolves.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::app::Color;
using tollis::test::findItem;

namespace {

// Five buttons in a 400-wide column, each with one look. Every onClicked adds to `clicks`, and the
// loading button is bound to the root's `loading`, which starts true.
const char hostQml[] = R"(
import QtQuick
import QtQuick.Layouts
import Tollis

Rectangle {
    width: 420
    height: 320
    color: palette.window
    property int clicks: 0
    property bool loading: true

    ColumnLayout {
        x: 10
        width: 400
        spacing: 8

        SettingsButtonView { objectName: "primaryAndDestructive"; titleKey: "save"; isPrimary: true; isDestructive: true; onClicked: clicks += 1 }
        SettingsButtonView { objectName: "destructive"; titleKey: "delete"; isDestructive: true; onClicked: clicks += 1 }
        SettingsButtonView { objectName: "plain"; titleKey: "local"; systemImage: "person.fill"; onClicked: clicks += 1 }
        SettingsButtonView { objectName: "loading"; titleKey: "google"; systemImage: "person.badge.key.fill"; isLoading: parent.parent.loading; onClicked: clicks += 1 }
        SettingsButtonView { objectName: "disabled"; titleKey: "send"; isPrimary: true; isDisabled: true; onClicked: clicks += 1 }
    }
}
)";

// SetUp builds a fresh host for each test, so `clicks` starts at 0 and the loading button starts
// busy.
class SettingsButtonViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tollis::test::showHost(m_view, hostQml, QStringLiteral("Host.qml")));
        m_host = m_view.rootObject();
    }

    // Looks up a button by objectName anywhere under the host; null when none matches.
    QQuickItem *button(const char *name) const { return findItem(m_host, QString::fromLatin1(name)); }
    int clicks() const { return m_host->property("clicks").toInt(); }

    QQuickView m_view;
    QQuickItem *m_host = nullptr;
};

TEST_F(SettingsButtonViewTest, primaryLookWinsOverDestructiveAndEveryButtonSpansItsForm)
{
    QQuickItem *both = button("primaryAndDestructive");
    ASSERT_TRUE(both);
    // A white foreground on the primary-and-destructive button means the primary look won.
    EXPECT_EQ(both->property("foregroundColor").value<QColor>(), QColor(Qt::white));
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const auto foreground = [&](const char *name) {
        return button(name)->property("foregroundColor").value<QColor>().name().toStdString();
    };
    // The colour Color::readableText picks for `colour` against the field background and the
    // window. It is compared as a hex string, so a failure prints both values.
    const auto readableOnField = [&](const QColor &colour) {
        return Color::readableText(colour, Color::adaptiveFieldBackground(), window).name().toStdString();
    };
    EXPECT_EQ(foreground("destructive"), readableOnField(Color::systemRed()));
    EXPECT_EQ(foreground("plain"), readableOnField(Color::accent()));
    // Every look fills the column's full 400-pixel width.
    for (const char *name : {"primaryAndDestructive", "destructive", "plain", "loading", "disabled"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(button(name)->width(), 400);
    }
    // One click on the enabled button counts exactly once.
    tollis::test::clickCentre(&m_view, both);
    EXPECT_EQ(clicks(), 1);
}

// White on the accent's fill, the red and the accent on the plain fill: each
// reads, in the light and the dark palette.
TEST_F(SettingsButtonViewTest, everyLookReadsOnItsFillInLightAndDark)
{
    for (const auto &p : tollis::test::bothPalettes) {
        SCOPED_TRACE(p.name);
        // The palette applies for this iteration; the next one switches to the other palette.
        const tollis::test::PaletteOverride palette(p.palette());
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        // Waits until the host rectangle has taken the new window colour, before any contrast is
        // measured.
        ASSERT_TRUE(tollis::test::waitUntil([&] { return m_host->property("color").value<QColor>() == window; }));
        for (const char *name : {"primaryAndDestructive", "destructive", "plain"}) {
            SCOPED_TRACE(name);
            QQuickItem *look = button(name);
            // Label against fill as they are drawn, with the window behind, must reach
            // Color::readableContrast.
            EXPECT_GE(tollis::test::contrastAsDrawn(findItem(look, QStringLiteral("settingsButtonLabel")),
                                                    findItem(look, QStringLiteral("settingsButtonFill")), window),
                      Color::readableContrast);
        }
        // Keeps one image per palette, named after it.
        tollis::test::saveArtifact(&m_view, QStringLiteral("settings-buttons-") + QLatin1String(p.name));
    }
}

TEST_F(SettingsButtonViewTest, loadingShowsASpinnerAtFullOpacityAndTakesNoClickOrKey)
{
    QQuickItem *loading = button("loading");
    ASSERT_TRUE(loading);
    QQuickItem *spinner = findItem(loading, QStringLiteral("settingsButtonSpinner"));
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isVisible());
    // Loading keeps full opacity; dimming is left to the disabled look.
    EXPECT_EQ(loading->opacity(), 1.0);
    EXPECT_FALSE(loading->isEnabled());
    // A click, then Space and Return with tab focus: none of them may reach onClicked.
    tollis::test::clickCentre(&m_view, loading);
    loading->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&m_view, Qt::Key_Space);
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(clicks(), 0);

    // Done loading: the title is back and the button answers again.
    m_host->setProperty("loading", false);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(loading->isEnabled());
    loading->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(&m_view, Qt::Key_Return);
    EXPECT_EQ(clicks(), 1);

    QQuickItem *disabled = button("disabled");
    // The disabled button is dimmed to 0.4 and ignores the click. The count stays at 1, from the
    // Return above.
    EXPECT_EQ(disabled->opacity(), 0.4);
    tollis::test::clickCentre(&m_view, disabled);
    EXPECT_EQ(clicks(), 1);
}

} // namespace
