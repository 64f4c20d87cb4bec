#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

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

// A virtual display of the test program's own. Keyboard focus belongs to one
// window per display, so window tests running side by side on a shared
// display would take it from one another. Xvfb ends with the program, also
// when the program is killed.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent)
                _exit(1);
            // Xvfb writes the display number it chose to descriptor 3.
            if (pipeEnds[1] == 3)
                fcntl(3, F_SETFD, 0);
            else
                dup2(pipeEnds[1], 3);
            const int nothing = open("/dev/null", O_RDWR);
            dup2(nothing, STDIN_FILENO);
            dup2(nothing, STDOUT_FILENO);
            dup2(nothing, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1440x900x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        std::string number;
        pollfd reply{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && poll(&reply, 1, 15000) > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeEnds[0]);
        if (number.empty()) {
            std::fputs("test: no display of its own (Xvfb did not start); using DISPLAY\n", stderr);
            stop();
            return;
        }
        setenv("DISPLAY", (':' + number).c_str(), 1);
    }

    ~PrivateDisplay() { stop(); }

    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

private:
    void stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

    pid_t m_pid = -1;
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

    // Outlives the application, which closes its connection first.
    std::optional<PrivateDisplay> display;
    if (qEnvironmentVariableIsSet("TOLLIS_TEST_GUI") && qgetenv("QT_QPA_PLATFORM") == "xcb" && !GTEST_FLAG_GET(list_tests))
        display.emplace();

    std::unique_ptr<QCoreApplication> app;
    if (qEnvironmentVariableIsSet("TOLLIS_TEST_GUI"))
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);

    testing::UnitTest::GetInstance()->listeners().Append(new FreshFoldersListener);
    return RUN_ALL_TESTS();
}
