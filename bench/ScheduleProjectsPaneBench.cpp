// The schedule's projects pane over the real local stores of a stored local
// user: deleting the 500 completed tasks of a 1,000-task list and showing
// the list again (one use-case call, one reload of that list, the sections
// updated), and a full reload of 40 projects of 50 tasks each.
//
// Needs the keyring for the store keys:
//     bash scripts/with-test-services.sh <build>/bench/ScheduleProjectsPaneBench

#include "ScheduleProjectsPaneViewModel.h"

#include <DailyTaskEntity.h>
#include <LocalProjectRepositoryImpl.h>
#include <LocalTaskListRepositoryImpl.h>
#include <LocalTaskRepositoryImpl.h>
#include <ProjectsDatabase.h>
#include <TaskListsDatabase.h>
#include <TasksDatabase.h>
#include <UserDatabase.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

using namespace tollis::app;
using namespace tollis::tasks;

namespace {

template<typename Database, typename Repository>
std::shared_ptr<Repository> repository()
{
    return std::make_shared<Repository>(*Database::make().template dataAs<Database>());
}

struct Stores
{
    QUuid userId;
    std::shared_ptr<LocalProjectRepositoryImpl> projects = repository<ProjectsDatabase, LocalProjectRepositoryImpl>();
    std::shared_ptr<LocalTaskListRepositoryImpl> lists = repository<TaskListsDatabase, LocalTaskListRepositoryImpl>();
    std::shared_ptr<LocalTaskRepositoryImpl> tasks = repository<TasksDatabase, LocalTaskRepositoryImpl>();

    TaskListEntity addProjectWithList(const QString &name)
    {
        const ProjectEntity project{.prjUserId = userId, .prjName = name};
        (void)projects->new_(project);
        const TaskListEntity list{.prjId = project.prjId, .talName = QStringLiteral("Tasks"), .talIsDefault = true};
        (void)lists->new_(list);
        return list;
    }
    QList<TaskEntity> addTasks(const TaskListEntity &list, int count, bool done)
    {
        QList<TaskEntity> added;
        for (int i = 0; i < count; ++i) {
            const TaskEntity task{.prjId = list.prjId, .talId = list.talId, .tasTitle = QStringLiteral("Task %1").arg(i), .tasIsDone = done};
            (void)tasks->new_(task);
            added << task;
        }
        return added;
    }
};

// A fresh user (so each benchmark sees only its own projects) and a pane
// loaded for it.
std::unique_ptr<ScheduleProjectsPaneViewModel> loadedPane(Stores &stores)
{
    tollis::login::UserEntity user;
    (void)tollis::login::UserDatabase().save(user);
    stores.userId = QUuid::fromString(user.usrId);
    auto pane = std::make_unique<ScheduleProjectsPaneViewModel>();
    QCoro::waitFor(pane->loadApplications());
    return pane;
}

void BM_DeleteCompletedAndRefresh(benchmark::State &state)
{
    Stores stores;
    auto pane = loadedPane(stores);
    const TaskListEntity list = stores.addProjectWithList(QStringLiteral("Big list"));
    stores.addTasks(list, 500, false);
    for (auto _ : state) {
        state.PauseTiming();
        const QList<TaskEntity> done = stores.addTasks(list, 500, true);
        QCoro::waitFor(pane->refreshWorkspace());
        if (pane->workspace().at(0).tasks.size() != 1000)
            state.SkipWithError("the list was not shown whole");
        state.ResumeTiming();

        pane->requestDeleteAllCompleted(done);
        pane->confirmDeleteAllCompletedTasks();
        while (pane->isDeletingCompletedTasks())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

        state.PauseTiming();
        if (pane->workspace().at(0).tasks.size() != 500)
            state.SkipWithError("the completed tasks are still shown");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteCompletedAndRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_FullReload40Projects50Tasks(benchmark::State &state)
{
    Stores stores;
    auto pane = loadedPane(stores);
    for (int p = 0; p < 40; ++p) {
        const TaskListEntity list = stores.addProjectWithList(QStringLiteral("Project %1").arg(p));
        stores.addTasks(list, 40, false);
        stores.addTasks(list, 10, true);
    }
    for (auto _ : state) {
        QCoro::waitFor(pane->refreshWorkspace());
        if (pane->workspace().size() != 40)
            state.SkipWithError("not every project loaded");
    }
}
BENCHMARK(BM_FullReload40Projects50Tasks)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Stores, their keys and the user live in folders of this run only.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/config")));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
