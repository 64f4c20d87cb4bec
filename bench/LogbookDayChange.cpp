// The logbook's day change over the real local stores holding 20,000 entries
// (40 projects, 500 days each): from the arrow's press until the new day's
// notes are shown, the account already read. The stores are filled once,
// before the first run.
//
// Needs the keyring for the store keys:
//     bash scripts/with-test-services.sh <build>/bench/LogbookDayChange --benchmark_repetitions=5

#include "AppClock.h"
#include "BitacoraViewModel.h"

#include <BitacoraApplication.h>
#include <ProjectsApplication.h>
#include <TasksApplicationFactory.h>
#include <UserDatabase.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace tollis::app;
using tollis::tasks::BitacoraEntryEntity;
using tollis::tasks::ProjectEntity;

namespace {

constexpr int projectCount = 40;
constexpr int dayCount = 500;
const QDate firstDay(2025, 1, 1);

// Runs the event loop until `done` holds; false after a minute without.
template<typename Done>
bool waitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// The current user and their projects' 20,000 entries, stored through the
// use cases the application calls.
const tollis::login::UserEntity user{.usrFirstName = QStringLiteral("Ana")};

std::optional<tollis::tasks::TasksApplicationFactory::Applications> localApplications()
{
    return tollis::tasks::TasksApplicationFactory::make(false, std::nullopt)
        .dataAs<tollis::tasks::TasksApplicationFactory::Applications>();
}

bool fillStores()
{
    if (!tollis::login::UserDatabase().save(user).result)
        return false;
    const QUuid owner = QUuid::fromString(user.usrId);
    const auto applications = localApplications();
    if (!applications)
        return false;
    for (int p = 0; p < projectCount; ++p) {
        const ProjectEntity project{.prjUserId = owner, .prjName = QStringLiteral("Project %1").arg(p)};
        if (!applications->projects.newProject(project).result)
            return false;
        for (int d = 0; d < dayCount; ++d) {
            const BitacoraEntryEntity entry{.bteUserId = owner, .prjId = project.prjId,
                                            .bteDate = QDateTime(firstDay.addDays(d), QTime(0, 0), QTimeZone::utc()),
                                            .bteContent = QStringLiteral("Day %1 of %2:\n\n• stand-up\n• review").arg(d).arg(p)};
            if (!applications->bitacora.newEntry(entry).result)
                return false;
        }
    }
    return true;
}

bool storesFilled()
{
    static const bool filled = fillStores();
    return filled;
}

void BM_LogbookDayChange(benchmark::State &state)
{
    const bool filled = storesFilled();
    if (!filled) {
        state.SkipWithError("the stores could not be filled (is the keyring running?)");
        return;
    }
    AppClock::Override clock(QDateTime(firstDay.addDays(dayCount / 2), QTime(15, 0)));
    BitacoraViewModel model;
    model.start();
    if (!waitFor([&] { return model.appliedLoads() == 1 && !model.isLoading(); })) {
        state.SkipWithError("the first load did not end");
        return;
    }
    int step = 1;
    for (auto _ : state) {
        const int loads = model.appliedLoads();
        const auto start = std::chrono::steady_clock::now();
        model.goToDay(step);
        if (!waitFor([&] { return model.appliedLoads() > loads && !model.isLoading(); })) {
            state.SkipWithError("a day change did not end");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        step = -step;
    }
    state.counters["notes"] = model.rows()->rowCount();
}
// The part of a day change spent reading the stored entries.
void BM_ReadAllEntries(benchmark::State &state)
{
    const bool filled = storesFilled();
    const auto applications = localApplications();
    if (!filled || !applications) {
        state.SkipWithError("the stores could not be filled (is the keyring running?)");
        return;
    }
    const QUuid owner = QUuid::fromString(user.usrId);
    qsizetype count = 0;
    for (auto _ : state)
        count = applications->bitacora.getAllEntries(owner, std::nullopt).dataAs<QList<BitacoraEntryEntity>>()->size();
    state.counters["entries"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadAllEntries)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(BM_LogbookDayChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    // Stores and their keys live in folders of this run only.
    QTemporaryDir home;
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, QFile::encodeName(home.filePath(QString::fromLatin1(name))));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
