// The accessibility check on tiny windows whose faults are known: each
// fault is reported once, and what is fine (a decorative picture, a field
// whose label is its name, re-choosing the chosen option) is not.
#include "AccessibilityCheck.h"

#include <TestEnvironment.h>

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "QuickTestHelpers.h"

#include <gtest/gtest.h>

#include <memory>

using tollis::test::AccessibilityCheck;
using tollis::test::AccessibilityReport;
using tollis::test::AccessibleItem;

namespace {

class AccessibilityCheckTest : public testing::Test
{
protected:
    QQuickWindow *load(const QByteArray &qml)
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->loadData(qml);
        if (m_engine->rootObjects().isEmpty())
            return nullptr;
        auto *window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
        if (!window || !QTest::qWaitForWindowExposed(window))
            return nullptr;
        return window;
    }

    static QStringList objectNames(const QList<AccessibleItem> &items)
    {
        QStringList names;
        for (const AccessibleItem &item : items)
            names.append(item.objectName);
        return names;
    }

    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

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

    EXPECT_EQ(objectNames(report.unnamed), (QStringList{QStringLiteral("iconOnly"), QStringLiteral("labelBesideOnly"),
                                                         QStringLiteral("untranslated")}))
        << report.describe();
    ASSERT_EQ(report.unnamed.size(), 3);
    EXPECT_EQ(report.unnamed[1].labelBeside, QStringLiteral("Email")) << "the hint names the label a sighted user reads";
    EXPECT_EQ(objectNames(report.silentPresses), (QStringList{QStringLiteral("doesNothing"), QStringLiteral("rowWithoutAction"),
                                                               QStringLiteral("markOnly")}))
        << report.describe();
    EXPECT_EQ(report.pressedNames(), (QStringList{QString(), QStringLiteral("Count"), QStringLiteral("Bluetooth")}));
    EXPECT_EQ(window->property("presses").toInt(), 3) << "each working press ran once";
    EXPECT_FALSE(report.isClean());
    EXPECT_FALSE(report.tabTrap);
    EXPECT_EQ(report.tabOrderNames(), (QStringList{QString(), QStringLiteral("Does nothing"), QStringLiteral("Count"), QString(),
                                                   QStringLiteral("Name"), QStringLiteral("Wi-Fi"), QStringLiteral("Bluetooth"),
                                                   QStringLiteral("Chosen")}))
        << report.describe();
}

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
    check.checkTabOrder(report);

    ASSERT_TRUE(report.tabTrap) << report.describe();
    EXPECT_EQ(report.tabTrap->objectName, QStringLiteral("notes"));
    EXPECT_EQ(report.tabOrderNames(), (QStringList{QStringLiteral("Before"), QStringLiteral("Notes")}));
}

} // namespace
