// Creating, listing and ticking 1,000 tasks of one list through the task use
// cases over the encrypted local stores (one kept connection per store;
// each write is its own synced commit).
//
// Needs a Secret Service for the store keys:
//     bash scripts/with-test-services.sh <build>/bench/TasksBench

#include "LocalTaskListRepositoryImpl.h"
#include "LocalTaskRepositoryImpl.h"
#include "TaskListsDatabase.h"
#include "TasksApplication.h"
#include "TasksDatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

using namespace tollis::tasks;

namespace {

// Times the task use cases over one shared pair of stores: creating a list's tasks, listing them,
// and flipping each task between closed and open. The Fixture is built on the first fixture()
// call, during the benchmark run, so the data folder set in main must already be in place by then.
// Each benchmark adds its own new list, so later benchmarks run over stores that already hold
// earlier lists' tasks.
constexpr int taskCount = 1000;

// Stops the whole process through qFatal when make() reports failure; otherwise returns the store
// held in the result.
template<typename Database>
Database madeStore()
{
    const auto made = Database::make();
    if (!made.result)
        qFatal("store could not be made: %s", qPrintable(made.failureText()));
    return *made.template dataAs<Database>();
}

// The use cases over fresh stores in a private data folder.
struct Fixture
{
    std::shared_ptr<TaskListRepository> lists = std::make_shared<LocalTaskListRepositoryImpl>(madeStore<TaskListsDatabase>());
    std::shared_ptr<TaskRepository> tasks = std::make_shared<LocalTaskRepositoryImpl>(madeStore<TasksDatabase>());
    TasksApplication application{tasks, lists};

    TaskListEntity newList()
    {
        const TaskListEntity list{.prjId = QUuid::createUuid(), .talName = QStringLiteral("Bench")};
        if (!lists->new_(list).result)
            qFatal("list could not be saved");
        return list;
    }

    // Creates taskCount tasks titled "Task 0" to "Task 999" one at a time, stopping the process on
    // the first failure, and returns their tasIds in creation order.
    QList<QUuid> fill(const TaskListEntity &list)
    {
        QList<QUuid> ids;
        for (int i = 0; i < taskCount; ++i) {
            const TaskEntity task{.prjId = list.prjId, .talId = list.talId, .tasTitle = QStringLiteral("Task %1").arg(i)};
            if (!application.newTask(task).result)
                qFatal("task could not be created");
            ids << task.tasId;
        }
        return ids;
    }
};

// The function-local static builds one Fixture on the first call and hands the same one to every
// benchmark.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CreateThousandTasks(benchmark::State &state)
{
    for (auto _ : state) {
        // Making the list is kept out of the measured time, so each iteration times only the 1,000
        // creations.
        state.PauseTiming();
        const auto list = fixture().newList();
        state.ResumeTiming();
        fixture().fill(list);
    }
    state.SetItemsProcessed(state.iterations() * taskCount);
}

void BM_ListThousandTasks(benchmark::State &state)
{
    const auto list = fixture().newList();
    fixture().fill(list);
    for (auto _ : state) {
        const auto listed = fixture().application.getAllTasksByTalId(list.talId);
        // The list is new to this benchmark, so a correct listing holds exactly the tasks that
        // fill made for it.
        if (!listed.result || listed.dataAs<QList<TaskEntity>>()->size() != taskCount)
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(listed);
    }
    state.SetItemsProcessed(state.iterations() * taskCount);
}

void BM_TickThousandTasks(benchmark::State &state)
{
    const auto list = fixture().newList();
    const auto ids = fixture().fill(list);
    // Flipped before each pass: pass 1 closes every task, pass 2 reopens them, pass 3 closes them
    // again, so each call changes a task's state.
    bool done = false;
    for (auto _ : state) {
        done = !done;
        for (const QUuid &id : ids) {
            const auto ticked = done ? fixture().application.closeTask(id) : fixture().application.openTask(id);
            if (!ticked.result)
                state.SkipWithError("ticking failed");
        }
    }
    // With three iterations this reports 3 × 1000 = 3000 ticks.
    state.SetItemsProcessed(state.iterations() * taskCount);
}

BENCHMARK(BM_CreateThousandTasks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ListThousandTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickThousandTasks)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Stores and their keys live in a folder of this run only.
    QTemporaryDir home;
    // Set before the QCoreApplication and before any benchmark first reaches fixture(), so the
    // stores are made under this folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QCoreApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1 before any benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
