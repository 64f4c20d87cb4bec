// The style's keys on every kind of button and on a multi-line field, in a
// tiny host driven by key presses after a Tab: Return and Enter do what
// Space does, a held Return shows the press, Return with a modifier is no
// click, and Tab leaves a TextArea while Ctrl+Tab and Return type.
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

// One control of a kind, after a plain button to Tab from; `clicks` counts
// its clicked().
QByteArray hostFor(const QByteArray &control)
{
    return R"(
import QtQuick
import QtQuick.Controls

Item {
    width: 320
    height: 240
    property int clicks: 0
    Column {
        Button { objectName: "before"; text: "Before" }
        )" + control + R"( {
            objectName: "control"
            text: "Control"
            // Delegates take no focus by default; a list's rows do.
            focusPolicy: Qt.StrongFocus
            onClicked: parent.parent.clicks += 1
        }
    }
}
)";
}

struct ButtonKind
{
    const char *type;
    bool checkable;
    // Whether a second activation leaves it checked (a radio button).
    bool staysChecked;
};

void PrintTo(const ButtonKind &kind, std::ostream *out)
{
    *out << kind.type;
}

class ControlKeysTest : public testing::Test
{
protected:
    bool show(const QByteArray &qml)
    {
        m_qml = qml;
        if (!tollis::test::showHost(m_view, m_qml.constData(), QStringLiteral("KeysHost.qml")))
            return false;
        m_host = m_view.rootObject();
        return true;
    }

    QQuickItem *item(const char *name) const { return findItem(m_host, QString::fromLatin1(name)); }
    QQuickItem *focused() const { return m_view.activeFocusItem(); }
    int clicks() const { return m_host->property("clicks").toInt(); }

    QByteArray m_qml;
    QQuickView m_view;
    QQuickItem *m_host = nullptr;
};

class ControlKeysButtonTest : public ControlKeysTest, public testing::WithParamInterface<ButtonKind>
{
};

TEST_P(ControlKeysButtonTest, returnAndEnterDoWhatSpaceDoes)
{
    const ButtonKind &kind = GetParam();
    ASSERT_TRUE(show(hostFor(kind.type)));
    QQuickItem *control = item("control");
    ASSERT_TRUE(control);
    QTest::keyClick(&m_view, Qt::Key_Tab);
    QTest::keyClick(&m_view, Qt::Key_Tab);
    ASSERT_EQ(focused(), control) << "Tab reaches it";

    // Held, it shows the press; released, it clicks once.
    QTest::keyPress(&m_view, Qt::Key_Return);
    EXPECT_TRUE(control->property("down").toBool());
    EXPECT_EQ(clicks(), 0);
    QTest::keyRelease(&m_view, Qt::Key_Return);
    EXPECT_FALSE(control->property("down").toBool());
    EXPECT_EQ(clicks(), 1);
    if (kind.checkable) {
        EXPECT_TRUE(control->property("checked").toBool());
    }

    QTest::keyClick(&m_view, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks(), 2);
    if (kind.checkable) {
        EXPECT_EQ(control->property("checked").toBool(), kind.staysChecked);
    }

    // With a modifier it is some shortcut's, not a click.
    QTest::keyClick(&m_view, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(clicks(), 2);

    // Space still does the same.
    QTest::keyClick(&m_view, Qt::Key_Space);
    EXPECT_EQ(clicks(), 3);
    EXPECT_EQ(focused(), control);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ControlKeysButtonTest,
    testing::Values(ButtonKind{"Button", false, false}, ButtonKind{"ToolButton", false, false}, ButtonKind{"RoundButton", false, false},
                    ButtonKind{"TabButton", true, true}, ButtonKind{"CheckBox", true, false}, ButtonKind{"Switch", true, false},
                    ButtonKind{"RadioButton", true, true}, ButtonKind{"ItemDelegate", false, false},
                    ButtonKind{"CheckDelegate", true, false}, ButtonKind{"SwitchDelegate", true, false},
                    ButtonKind{"RadioDelegate", true, true},
                    // The screens' own buttons: cards, rows, chips, steppers.
                    ButtonKind{"AbstractButton", false, false}),
    [](const testing::TestParamInfo<ButtonKind> &param) { return std::string(param.param.type); });

TEST_F(ControlKeysTest, tabLeavesAMultiLineFieldWhereCtrlTabAndReturnType)
{
    ASSERT_TRUE(show(R"(
import QtQuick
import QtQuick.Controls

Item {
    width: 320
    height: 240
    Column {
        Button { objectName: "before"; text: "Before" }
        TextArea { objectName: "message"; width: 200; height: 80; Accessible.name: "Message" }
        Button { objectName: "after"; text: "Send" }
    }
}
)"));
    QQuickItem *message = item("message");
    QTest::keyClick(&m_view, Qt::Key_Tab);
    QTest::keyClick(&m_view, Qt::Key_Tab);
    ASSERT_EQ(focused(), message);
    QTest::keyClick(&m_view, 'a');
    QTest::keyClick(&m_view, Qt::Key_Return);
    QTest::keyClick(&m_view, 'b');
    QTest::keyClick(&m_view, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(&m_view, 'c');
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("a\nb\tc"));

    QTest::keyClick(&m_view, Qt::Key_Tab);
    EXPECT_EQ(focused(), item("after"));
    QTest::keyClick(&m_view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), message);
    QTest::keyClick(&m_view, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), item("before"));
    EXPECT_EQ(message->property("text").toString(), QStringLiteral("a\nb\tc")) << "Tab typed nothing";
}

} // namespace
