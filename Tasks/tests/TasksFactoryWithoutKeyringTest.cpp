// The factory when no keyring can be reached (this test runs with a session
// bus address that leads nowhere): no key, so no local store.

#include "QtPrinting.h"
#include "TasksApplicationFactory.h"
#include "TasksDatabase.h"

#include <gtest/gtest.h>

#include <QDir>

namespace tollis::tasks {
namespace {

TEST(TasksApplicationFactory, ALocalStoreThatCannotBeMadeFailsWithoutTouchingAnyFile)
{
    const auto store = TasksDatabase::make();
    EXPECT_FALSE(store.result);
    ASSERT_TRUE(store.infrastructureMessage.has_value());
    EXPECT_TRUE(store.infrastructureMessage->startsWith(QStringLiteral("Keychain lookup failed with status ")))
        << store.infrastructureMessage->toStdString();

    const auto made = TasksApplicationFactory::make(false, std::nullopt);
    EXPECT_FALSE(made.result);
    EXPECT_FALSE(made.data.has_value());
    EXPECT_EQ(made.infrastructureMessage, QStringLiteral("No se pudo abrir la base de datos local"));
    EXPECT_FALSE(made.domainMessage || made.applicationMessage || made.databaseMessage);

    const QDir support(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Tollis"));
    EXPECT_TRUE(support.entryList({QStringLiteral("*.strova")}, QDir::Files).isEmpty());
}

} // namespace
} // namespace tollis::tasks
