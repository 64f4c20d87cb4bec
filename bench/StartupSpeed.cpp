// Start-up of the application (`tollis`) as a user meets it: from exec to
// the first frame drawn on the display, and the resident memory at that
// frame, side by side in the same run with StartupFloor, a Qt Quick
// Controls window of the same size and style that shows nothing, drawn with
// the renderer the application chooses on this machine. Both are
// started in turn, each run timed from before the spawn to the moment the
// program reports its first frame (TOLLIS_FIRST_FRAME_REPORT); the program
// then quits by itself.
// The figures are medians, the ratios taken pair by pair.
//
// The application starts as on a machine that has run it before: its
// stores, keys and a calendar folder exist (one unmeasured start of each
// program comes first). It needs a display, a session bus and the keyring:
//     bash scripts/with-test-services.sh <build>/bench/StartupSpeed
// TOLLIS_STARTUP_EARLIER=<another build of tollis> times that build in the
// same turns too (counters earlier_*), for a before-and-after in one run.
// Counters: <program>_ms and _rss_MB (medians), _cpu_ms (processor time of
// all its threads until the frame, median; steadier than the wall time on a
// busy machine), _libs (shared objects mapped at the frame), _time_ratio and _rss_ratio (to the floor's start
// of the same turn, median).
// qt_default_floor_*: the floor once more, drawn with the renderer Qt
// chooses by itself (OpenGL, in software where there is no GPU), and
// app_*_ratio_to_qt_default, the application against it.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Start
{
    double milliseconds = 0;
    double residentMegabytes = 0;
    double processorMilliseconds = 0;
    int libraries = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<long> fieldOf(const std::string &line, const std::string &name)
{
    const size_t at = line.find(name + '=');
    if (at == std::string::npos)
        return std::nullopt;
    return std::strtol(line.c_str() + at + name.size() + 1, nullptr, 10);
}

// A home as a returning user has it: the folders, and two calendars of a
// few hundred meetings around today, some of them repeating.
void prepareHome(const QString &home)
{
    for (const char *folder : {"data", "config", "cache", "calendars/work", "calendars/home"})
        QDir().mkpath(home + QLatin1Char('/') + QLatin1String(folder));
    const QDate today = QDate::currentDate();
    for (const char *calendar : {"work", "home"}) {
        const QString folder = home + QStringLiteral("/calendars/") + QLatin1String(calendar);
        QFile name(folder + QStringLiteral("/displayname"));
        if (name.open(QIODevice::WriteOnly))
            name.write(QByteArray(calendar) + '\n');
        for (int i = 0; i < 200; ++i) {
            const QDate day = today.addDays(i % 60 - 30);
            QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\nBEGIN:VEVENT\r\n";
            ics += "UID:" + QByteArray(calendar) + '-' + QByteArray::number(i) + "\r\nDTSTAMP:20260101T000000Z\r\n";
            ics += "DTSTART:" + day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + 'T'
                + QByteArray::number(100 + 8 + i % 9).mid(1) + "0000Z\r\nDURATION:PT30M\r\n";
            ics += "SUMMARY:Meeting " + QByteArray::number(i) + "\r\n";
            if (i % 10 == 0)
                ics += "RRULE:FREQ=WEEKLY;COUNT=20\r\n";
            ics += "END:VEVENT\r\nEND:VCALENDAR\r\n";
            QFile file(folder + QStringLiteral("/event-%1.ics").arg(i));
            if (file.open(QIODevice::WriteOnly))
                file.write(ics);
        }
    }
}

bool exitedWithin(pid_t child, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 5) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return true;
        usleep(5000);
    }
    return false;
}

// One program's starts, in the order they ran.
struct Program
{
    const char *name;
    const char *path;
    const char *argument = nullptr;
    std::vector<Start> starts = {};

    [[nodiscard]] std::vector<double> figures(double Start::*figure) const
    {
        std::vector<double> values;
        for (const Start &start : starts)
            values.push_back(start.*figure);
        return values;
    }

    // The ratio to `other`'s start of the same turn, turn by turn.
    [[nodiscard]] std::vector<double> ratiosTo(const Program &other, double Start::*figure) const
    {
        std::vector<double> values;
        for (size_t i = 0; i < starts.size() && i < other.starts.size(); ++i)
            values.push_back(starts[i].*figure / other.starts[i].*figure);
        return values;
    }
};

class Starter
{
public:
    explicit Starter(const QString &home)
        : m_log((home + QStringLiteral("/programs.log")).toStdString())
    {
        const auto set = [&](const char *name, const QString &value) {
            m_environment.push_back(std::string(name) + '=' + value.toStdString());
        };
        for (char **entry = environ; *entry; ++entry) {
            const std::string text(*entry);
            if (text.rfind("XDG_DATA_HOME=", 0) != 0 && text.rfind("XDG_CONFIG_HOME=", 0) != 0
                && text.rfind("XDG_CACHE_HOME=", 0) != 0 && text.rfind("TOLLIS_", 0) != 0
                && text.rfind("QT_QPA_PLATFORM=", 0) != 0)
                m_environment.push_back(text);
        }
        set("XDG_DATA_HOME", home + QStringLiteral("/data"));
        set("XDG_CONFIG_HOME", home + QStringLiteral("/config"));
        set("XDG_CACHE_HOME", home + QStringLiteral("/cache"));
        set("TOLLIS_CALENDAR_HOME", home + QStringLiteral("/calendars"));
        set("QT_QPA_PLATFORM", QStringLiteral("xcb"));
        m_environment.emplace_back("TOLLIS_FIRST_FRAME_REPORT=3");
    }

    // Starts `program` and waits for its first frame; nothing when it
    // never reports one.
    std::optional<Start> run(const char *program, const char *argument = nullptr)
    {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0)
            return std::nullopt;
        std::vector<char *> environment;
        for (std::string &entry : m_environment)
            environment.push_back(entry.data());
        environment.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        char *arguments[] = {const_cast<char *>(program), const_cast<char *>(argument), nullptr};

        const auto started = std::chrono::steady_clock::now();
        pid_t child = -1;
        const int spawned = posix_spawn(&child, program, &actions, nullptr, arguments, environment.data());
        posix_spawn_file_actions_destroy(&actions);
        close(ends[1]);
        if (spawned != 0) {
            close(ends[0]);
            return std::nullopt;
        }
        std::string line;
        pollfd reply{ends[0], POLLIN, 0};
        char c = 0;
        while (poll(&reply, 1, 60000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n')
            line += c;
        const auto reported = std::chrono::steady_clock::now();
        close(ends[0]);
        // It quits by itself after the report; the next start waits for
        // that, as a user's next start would.
        if (!exitedWithin(child, 30000)) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }

        const std::optional<long> resident = fieldOf(line, "rss-kb");
        const std::optional<long> libraries = fieldOf(line, "libraries");
        const std::optional<long> processor = fieldOf(line, "cpu-ms");
        if (!resident || !libraries)
            return std::nullopt;
        return Start{std::chrono::duration<double, std::milli>(reported - started).count(), double(*resident) / 1024.0,
                     double(processor.value_or(-1)), int(*libraries)};
    }

private:
    std::string m_log;
    std::vector<std::string> m_environment;
};

void BM_StartupAgainstFloor(benchmark::State &state)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        state.SkipWithError("needs a display and a session bus: run under scripts/with-test-services.sh");
        return;
    }
    QTemporaryDir home;
    prepareHome(home.path());
    Starter starter(home.path());
    // The application's first start makes its stores and keys; neither
    // start is counted.
    if (!starter.run(TOLLIS_APPLICATION) || !starter.run(TOLLIS_FLOOR)
        || !starter.run(TOLLIS_FLOOR, "--qt-default-renderer")) {
        state.SkipWithError("a program did not report its first frame; see programs.log in the bench home");
        return;
    }

    const QByteArray earlierProgram = qgetenv("TOLLIS_STARTUP_EARLIER");
    std::vector<Program> programs = {{"floor", TOLLIS_FLOOR},
                                     {"app", TOLLIS_APPLICATION},
                                     {"qt_default_floor", TOLLIS_FLOOR, "--qt-default-renderer"}};
    if (!earlierProgram.isEmpty()) {
        programs.push_back({"earlier", earlierProgram.constData()});
        if (!starter.run(earlierProgram.constData())) {
            state.SkipWithError("the earlier build did not report its first frame");
            return;
        }
    }

    size_t firstInTurn = 0;
    for (auto _ : state) {
        // Each program starts first in turn, so none gains from going
        // after another.
        for (size_t i = 0; i < programs.size(); ++i) {
            Program &program = programs[(firstInTurn + i) % programs.size()];
            const std::optional<Start> start = starter.run(program.path, program.argument);
            if (!start) {
                state.SkipWithError("a program did not report its first frame; see programs.log in the bench home");
                return;
            }
            program.starts.push_back(*start);
        }
        firstInTurn = (firstInTurn + 1) % programs.size();
        state.SetIterationTime(programs[1].starts.back().milliseconds / 1000.0);
    }

    const Program &floor = programs[0];
    state.counters["floor_ms"] = median(floor.figures(&Start::milliseconds));
    state.counters["floor_rss_MB"] = median(floor.figures(&Start::residentMegabytes));
    state.counters["floor_cpu_ms"] = median(floor.figures(&Start::processorMilliseconds));
    state.counters["floor_libs"] = floor.starts.back().libraries;
    for (size_t p = 1; p < programs.size(); ++p) {
        const Program &program = programs[p];
        const std::string name = program.name;
        state.counters[name + "_ms"] = median(program.figures(&Start::milliseconds));
        state.counters[name + "_rss_MB"] = median(program.figures(&Start::residentMegabytes));
        state.counters[name + "_cpu_ms"] = median(program.figures(&Start::processorMilliseconds));
        state.counters[name + "_libs"] = program.starts.back().libraries;
        state.counters[name + "_time_ratio"] = median(program.ratiosTo(floor, &Start::milliseconds));
        state.counters[name + "_rss_ratio"] = median(program.ratiosTo(floor, &Start::residentMegabytes));
    }
    const Program &qtDefault = programs[2];
    state.counters["app_time_ratio_to_qt_default"] = median(programs[1].ratiosTo(qtDefault, &Start::milliseconds));
    state.counters["app_rss_ratio_to_qt_default"] = median(programs[1].ratiosTo(qtDefault, &Start::residentMegabytes));
}

} // namespace

BENCHMARK(BM_StartupAgainstFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

BENCHMARK_MAIN();
