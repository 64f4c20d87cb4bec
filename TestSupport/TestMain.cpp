#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace tollis::test {
void setTestHome(const QString &home);
}

namespace {

// Gives every test case its own folders, so that no test sees another's files.
class FreshFoldersListener final : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tollis-test-XXXXXX"));
        const QString home = m_dir->path();
        QDir().mkpath(home + QStringLiteral("/data"));
        QDir().mkpath(home + QStringLiteral("/config"));
        QDir().mkpath(home + QStringLiteral("/cache"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(home + QStringLiteral("/cache")));
        qputenv("TOLLIS_CALENDAR_HOME", QFile::encodeName(home + QStringLiteral("/calendars")));
        tollis::test::setTestHome(home);
    }

    void OnTestEnd(const testing::TestInfo &) override
    {
        m_dir.reset();
        tollis::test::setTestHome({});
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Pinned so that dates in expectations mean the same on every machine;
    // a test that needs another zone sets TZ itself.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", "UTC");
    qputenv("LC_ALL", "C.UTF-8");

    std::unique_ptr<QCoreApplication> app;
    if (qEnvironmentVariableIsSet("TOLLIS_TEST_GUI"))
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersListener);
    return RUN_ALL_TESTS();
}
