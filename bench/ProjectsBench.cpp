// The projects screen's two hot paths: the sidebar taking a workspace of
// 100 projects with 10 lists each (built, then one list renamed: the
// counters say how many rows changed, which must be one), and a whole
// workspace refresh of 20 projects with 5 lists each through the screen's
// state over the encrypted local stores (one read of the projects, one of
// each project's lists).
//
// Needs a Secret Service for the store keys:
//     bash scripts/with-test-services.sh <build>/bench/ProjectsBench

#include "ProjectsSidebarModel.h"
#include "ProjectsViewModel.h"

#include <TasksApplicationFactory.h>
#include <UserDatabase.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace tollis::app;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskListEntity;

namespace {

// Each list takes the prjId of the project entity it belongs to, and the first list of every
// project is marked as its default.
QList<ProjectWithListsEntity> workspaceOf(int projects, int listsEach)
{
    QList<ProjectWithListsEntity> workspace;
    // One fresh id per call is used as the owner of every project in that workspace.
    const QUuid user = QUuid::createUuid();
    for (int p = 0; p < projects; ++p) {
        ProjectWithListsEntity entry{ProjectEntity{.prjUserId = user, .prjName = QStringLiteral("Project %1").arg(p)}, {}};
        for (int l = 0; l < listsEach; ++l)
            entry.lists << TaskListEntity{.prjId = entry.project.prjId, .talName = QStringLiteral("List %1").arg(l), .talIsDefault = l == 0};
        workspace << entry;
    }
    return workspace;
}

// Every project of the workspace is marked as expanded by its id, so the sidebar is given all of
// their lists.
ProjectsSidebarMarks allOpen(const QList<ProjectWithListsEntity> &workspace)
{
    ProjectsSidebarMarks marks;
    for (const ProjectWithListsEntity &entry : workspace)
        marks.expandedProjectIds.insert(entry.id());
    return marks;
}

void BM_SidebarFirstWorkspace(benchmark::State &state)
{
    const QList<ProjectWithListsEntity> workspace = workspaceOf(100, 10);
    const ProjectsSidebarMarks marks = allOpen(workspace);
    // The model is built anew on each iteration, so every update starts from an empty sidebar.
    for (auto _ : state) {
        ProjectsSidebarModel model;
        model.update(workspace, marks);
        benchmark::DoNotOptimize(model.count());
    }
}
BENCHMARK(BM_SidebarFirstWorkspace)->Unit(benchmark::kMicrosecond);

void BM_SidebarOneListRenamed(benchmark::State &state)
{
    QList<ProjectWithListsEntity> workspace = workspaceOf(100, 10);
    const ProjectsSidebarMarks marks = allOpen(workspace);
    ProjectsSidebarModel model;
    model.update(workspace, marks);
    // The counter is connected once, to the list models of the rows as they stand after the first
    // update.
    int changedRows = 0;
    for (const ProjectSidebarRow &row : model.rows())
        QObject::connect(row.lists, &QAbstractItemModel::dataChanged, [&](const QModelIndex &from, const QModelIndex &to) {
            // The reported span is inclusive, so a change to row 5 alone adds 5 - 5 + 1 = 1.
            changedRows += to.row() - from.row() + 1;
        });
    int round = 0;
    for (auto _ : state) {
        // Each round writes a new name to the same list, so every update sees a real change to
        // exactly one list.
        workspace[50].lists[5].talName = QStringLiteral("Renamed %1").arg(++round);
        model.update(workspace, marks);
    }
    // Dividing by the number of updates gives the average; one changed row per rename gives 1.
    state.counters["changedRowsPerUpdate"] = static_cast<double>(changedRows) / static_cast<double>(round);
}
BENCHMARK(BM_SidebarOneListRenamed)->Unit(benchmark::kMicrosecond);

void BM_WorkspaceRefreshOverLocalStores(benchmark::State &state)
{
    const auto made = tollis::tasks::TasksApplicationFactory::make(false, std::nullopt);
    const auto applications = made.dataAs<tollis::tasks::TasksApplicationFactory::Applications>();
    if (!applications) {
        state.SkipWithError("the local stores cannot be opened (is a Secret Service running?)");
        return;
    }
    tollis::login::UserEntity user;
    user.usrFirstName = QStringLiteral("Ana");
    if (!tollis::login::UserDatabase().save(user).result) {
        state.SkipWithError("the user cannot be stored");
        return;
    }
    // The id is read from the user after the save.
    const QUuid userId = QUuid::fromString(user.usrId);
    // Projects are stored under the saved user, while the lists keep the prjId each was built
    // with. The results of these writes are not checked; the size check after the load catches a
    // store that did not fill.
    for (const ProjectWithListsEntity &entry : workspaceOf(20, 5)) {
        ProjectEntity project = entry.project;
        project.prjUserId = userId;
        applications->projects.newProject(project);
        for (const TaskListEntity &list : entry.lists)
            applications->taskLists.newTaskList(list);
    }
    ProjectsViewModel model;
    // QCoro::waitFor blocks until the coroutine finishes, running an event loop meanwhile.
    QCoro::waitFor(model.loadAccount());
    // 20 is the number of projects that workspaceOf(20, 5) wrote above.
    if (model.workspace().size() != 20) {
        state.SkipWithError("the workspace did not load");
        return;
    }
    for (auto _ : state)
        QCoro::waitFor(model.refreshWorkspace());
    state.counters["projects"] = static_cast<double>(model.workspace().size());
}
BENCHMARK(BM_WorkspaceRefreshOverLocalStores)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Fresh data and settings folders: the stores and the user start empty.
    QTemporaryDir home;
    // These variables are set before the application object exists, so the stores and settings
    // resolve into the temporary folder; the offscreen platform lets the GUI application start
    // without a display.
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
