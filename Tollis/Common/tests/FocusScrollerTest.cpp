// FocusScroller on the views screens scroll (a ListView, a Flickable, a
// ScrollView, a list inside a scrolling page) in a tiny host: Tab and
// Shift+Tab through every control inside, and focus given by code, leave the
// focused control fully in view; a control taller than the view shows its
// top; a view without it is left alone.
#include <TestEnvironment.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include "MainWindowFixture.h"

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::test::findItem;

namespace {

// 200 logical pixels of view over 20 rows of 40: most rows start below the
// fold. `view` is what scrolls; the rows are "row<N>".
struct ScrollingHost
{
    const char *name;
    const char *qml;
    int rows;
};

void PrintTo(const ScrollingHost &host, std::ostream *out)
{
    *out << host.name;
}

const char listView[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    width: 300; height: 300
    ListView {
        objectName: "view"
        y: 50; width: 300; height: 200
        clip: true
        FocusScroller.enabled: true
        model: 20
        delegate: Button { required property int index; objectName: "row" + index; text: "Row " + index; width: 300; height: 40 }
    }
}
)";

const char flickable[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    width: 300; height: 300
    Flickable {
        objectName: "view"
        y: 50; width: 300; height: 200
        clip: true
        contentHeight: column.height
        FocusScroller.enabled: true
        Column {
            id: column
            Repeater {
                model: 20
                Button { required property int index; objectName: "row" + index; text: "Row " + index; width: 300; height: 40 }
            }
        }
    }
}
)";

const char scrollView[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    width: 300; height: 300
    ScrollView {
        objectName: "view"
        y: 50; width: 300; height: 200
        FocusScroller.enabled: true
        Column {
            Repeater {
                model: 20
                Button { required property int index; objectName: "row" + index; text: "Row " + index; width: 280; height: 40 }
            }
        }
    }
}
)";

// Rows of a list inside a page that scrolls too: both come along.
const char nested[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    width: 300; height: 300
    Flickable {
        objectName: "view"
        y: 50; width: 300; height: 200
        clip: true
        contentHeight: 600
        FocusScroller.enabled: true
        ListView {
            y: 300; width: 300; height: 160
            clip: true
            FocusScroller.enabled: true
            model: 20
            delegate: Button { required property int index; objectName: "row" + index; text: "Row " + index; width: 300; height: 40 }
        }
    }
}
)";

class FocusScrollerTest : public testing::Test
{
protected:
    bool show(const char *qml)
    {
        if (!tollis::test::showHost(m_view, qml, QStringLiteral("ScrollerHost.qml")))
            return false;
        m_host = m_view.rootObject();
        m_scrolling = findItem(m_host, QStringLiteral("view"));
        return m_scrolling;
    }

    QQuickItem *focused() const { return m_view.activeFocusItem(); }

    // How far the view has scrolled down (a ScrollView through its flickable).
    qreal scrolledBy() const
    {
        const QVariant own = m_scrolling->property("contentY");
        return own.isValid() ? own.toReal() : m_scrolling->property("contentItem").value<QQuickItem *>()->property("contentY").toReal();
    }

    // Whether `item` lies wholly inside the visible part of every view around it.
    static bool fullyInView(const QQuickItem *item)
    {
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        for (const QQuickItem *level = item->parentItem(); level; level = level->parentItem()) {
            if (!level->clip())
                continue;
            const QRectF bounds = level->mapRectToScene(QRectF(0, 0, level->width(), level->height()));
            if (!bounds.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
                return false;
        }
        return true;
    }

    QQuickView m_view;
    QQuickItem *m_host = nullptr;
    QQuickItem *m_scrolling = nullptr;
};

class FocusScrollerHostTest : public FocusScrollerTest, public testing::WithParamInterface<ScrollingHost>
{
};

TEST_P(FocusScrollerHostTest, tabAndShiftTabBringEachRowFullyIntoView)
{
    ASSERT_TRUE(show(GetParam().qml));
    // A list may make rows beyond its edges in the background; a user's
    // next key comes after they are there and laid out.
    const auto rowMade = [&](int row) {
        return tollis::test::waitUntil([&] { return findItem(m_host, QStringLiteral("row%1").arg(row)); })
            && tollis::test::waitUntilLaidOut(&m_view);
    };
    ASSERT_TRUE(rowMade(0));
    QTest::keyClick(&m_view, Qt::Key_Tab);
    for (int row = 0; row < GetParam().rows; ++row) {
        ASSERT_TRUE(focused());
        EXPECT_EQ(focused()->objectName(), QStringLiteral("row%1").arg(row));
        EXPECT_TRUE(fullyInView(focused())) << "row " << row;
        if (row + 1 < GetParam().rows) {
            ASSERT_TRUE(rowMade(row + 1));
            QTest::keyClick(&m_view, Qt::Key_Tab);
        }
    }
    EXPECT_GT(scrolledBy(), 0);
    for (int row = GetParam().rows - 1; row > 0; --row) {
        ASSERT_TRUE(rowMade(row - 1));
        QTest::keyClick(&m_view, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(focused());
        EXPECT_EQ(focused()->objectName(), QStringLiteral("row%1").arg(row - 1));
        EXPECT_TRUE(fullyInView(focused())) << "row " << row - 1;
    }
    tollis::test::saveArtifact(&m_view, QStringLiteral("focus-scroller-") + QLatin1String(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Views, FocusScrollerHostTest,
                         testing::Values(ScrollingHost{"listView", listView, 20}, ScrollingHost{"flickable", flickable, 20},
                                         ScrollingHost{"scrollView", scrollView, 20}, ScrollingHost{"nested", nested, 20}),
                         [](const testing::TestParamInfo<ScrollingHost> &param) { return std::string(param.param.name); });

TEST_F(FocusScrollerTest, focusByCodeAndATallControlAndAViewWithoutIt)
{
    ASSERT_TRUE(show(R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    width: 600; height: 300
    Flickable {
        objectName: "view"
        width: 300; height: 200
        clip: true
        contentHeight: column.height
        FocusScroller.enabled: true
        Column {
            id: column
            Button { objectName: "top"; text: "Top"; height: 40 }
            Item { width: 1; height: 500 }
            Button { objectName: "tall"; text: "Tall"; height: 400 }
            Button { objectName: "bottom"; text: "Bottom"; height: 40 }
        }
    }
    Flickable {
        objectName: "plain"
        x: 300; width: 300; height: 200
        clip: true
        contentHeight: 1000
        Button { objectName: "far"; y: 900; text: "Far" }
    }
}
)"));
    QQuickItem *bottom = findItem(m_host, QStringLiteral("bottom"));
    bottom->forceActiveFocus();
    EXPECT_TRUE(fullyInView(bottom));
    // 40 + 500 + 400 + 40 of content, the last 200 shown.
    EXPECT_EQ(m_scrolling->property("contentY").toReal(), 780);

    // Taller than the view: its top shows.
    QQuickItem *tall = findItem(m_host, QStringLiteral("tall"));
    tall->forceActiveFocus();
    EXPECT_EQ(m_scrolling->property("contentY").toReal(), 540);

    findItem(m_host, QStringLiteral("top"))->forceActiveFocus();
    EXPECT_EQ(m_scrolling->property("contentY").toReal(), 0);

    findItem(m_host, QStringLiteral("far"))->forceActiveFocus();
    EXPECT_EQ(findItem(m_host, QStringLiteral("plain"))->property("contentY").toReal(), 0) << "not asked to, it does not scroll";
}

} // namespace
