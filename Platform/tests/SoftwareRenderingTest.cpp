#include "Rendering/SoftwareRendering.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tollis::platform::prefersSoftwareRendering;

// Software drawing only where OpenGL would run on the processor anyway, and
// never over a renderer the user chose.
TEST(SoftwareRendering, ChosenOnlyWithoutAGpuAndWithoutTheUsersOwnChoice)
{
    struct Case
    {
        const char *name;
        const char *variable;
        bool renderNode;
        bool software;
    };
    const Case cases[] = {
        {"no GPU", nullptr, false, true},
        {"a GPU", nullptr, true, false},
        {"the user's renderer", "QT_QUICK_BACKEND", false, false},
        {"the user's graphics API", "QSG_RHI_BACKEND", false, false},
        {"software OpenGL forced", "LIBGL_ALWAYS_SOFTWARE", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir devices;
        ASSERT_TRUE(devices.isValid());
        // A card node alone is a display without a GPU to draw with.
        QFile card(devices.filePath(QStringLiteral("card0")));
        ASSERT_TRUE(card.open(QIODevice::WriteOnly));
        if (c.renderNode) {
            QFile node(devices.filePath(QStringLiteral("renderD128")));
            ASSERT_TRUE(node.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin"));
        if (c.variable)
            environment.insert(QString::fromLatin1(c.variable), QStringLiteral("1"));
        EXPECT_EQ(prefersSoftwareRendering(environment, devices.path()), c.software);
    }
    // No device folder at all, as in a container.
    EXPECT_TRUE(prefersSoftwareRendering(QProcessEnvironment(), QStringLiteral("/nonexistent/dri")));
}
