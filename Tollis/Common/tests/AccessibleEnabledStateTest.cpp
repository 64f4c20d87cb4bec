// A control that looks disabled is disabled for a screen reader, and one
// that looks enabled is enabled, with the bus told of each change; its name
// and press action stay Qt's.
#include "AccessibilityCheck.h"
#include "MainWindowFixture.h"

#include <QAccessible>
#include <QtQml/QQmlExtensionPlugin>

#include <gtest/gtest.h>

// The plugin is linked statically; importing it here lets the host's "import Tollis" resolve.
Q_IMPORT_QML_PLUGIN(TollisPlugin)

using tollis::test::AccessibilityCheck;

namespace {

// The button starts disabled with the attached property switched on. Each click raises `presses`,
// which the test reads at the end.
const char hostQml[] = R"(
import QtQuick
import QtQuick.Controls
import Tollis

Item {
    width: 200
    height: 100
    property int presses: 0

    Button {
        objectName: "go"
        text: "Go"
        enabled: false
        AccessibleEnabledState.reported: true
        onClicked: parent.presses += 1
    }
}
)";

// Global, because the update handler is a plain function with no context.
QList<QAccessible::State> announced;

void recordStateChanges(QAccessibleEvent *event)
{
    // changedStates holds the flags that changed, not their new values.
    if (event->type() == QAccessible::StateChanged)
        announced.append(static_cast<QAccessibleStateChangeEvent *>(event)->changedStates());
}

} // namespace

TEST(AccessibleEnabledStateTest, theBusFollowsEnabledBothWaysAndThePressStillWorks)
{
    ASSERT_TRUE(AccessibilityCheck::activate());
    QQuickView view;
    ASSERT_TRUE(tollis::test::showHost(view, hostQml, QStringLiteral("host.qml")));
    QQuickItem *go = tollis::test::findItem(view.rootObject(), QStringLiteral("go"));
    ASSERT_TRUE(go);
    // Waits because the accessible state is reported only some time after the view shows.
    ASSERT_TRUE(tollis::test::waitUntil([&] { return AccessibilityCheck::itemFor(go).state.disabled; }));
    EXPECT_FALSE(AccessibilityCheck::itemFor(go).state.focusable);
    EXPECT_EQ(AccessibilityCheck::itemFor(go).name, QStringLiteral("Go"));

    announced.clear();
    // installUpdateHandler returns the handler it replaced. Putting that one back right after
    // setEnabled limits the recording to this single change.
    const QAccessible::UpdateHandler bridge = QAccessible::installUpdateHandler(recordStateChanges);
    go->setEnabled(true);
    QAccessible::installUpdateHandler(bridge);
    EXPECT_FALSE(AccessibilityCheck::itemFor(go).state.disabled);
    EXPECT_TRUE(AccessibilityCheck::itemFor(go).state.focusable);
    ASSERT_EQ(announced.size(), 1);
    // A set `disabled` flag here means the flag changed, which in this case is from true to false.
    EXPECT_TRUE(announced.first().disabled);

    ASSERT_TRUE(AccessibilityCheck::press(go));
    EXPECT_EQ(view.rootObject()->property("presses").toInt(), 1);
}
