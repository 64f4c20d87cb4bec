// The task views' models over a list of 1,000 tasks: building the plain
// list and the matrix, then applying a new array in which one task is
// ticked, retitled or moved to another quadrant (the counters say how many
// rows changed, which must be the changed task's only); and a tick in a
// shown list of 1,000 up to the next frame, in an offscreen window.
//
//     <build>/bench/TaskViewsBench

#include "EisenhowerQuadrant.h"
#include "TaskArray.h"
#include "TaskEisenhowerMatrixState.h"
#include "TaskListContentModel.h"
#include "tollisApp.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <array>

Q_IMPORT_QML_PLUGIN(TollisPlugin)

using namespace tollis::app;
using tollis::tasks::EisenhowerTagEnum;
using tollis::tasks::TaskEntity;

namespace {

constexpr int taskCount = 1000;

// 1,000 tasks of one list: a fifth done, the open ones spread over the four
// quadrants and none.
QList<TaskEntity> manyTasks()
{
    static const QList<TaskEntity> tasks = [] {
        QList<TaskEntity> made;
        const QUuid project = QUuid::createUuid();
        const QUuid list = QUuid::createUuid();
        for (int i = 0; i < taskCount; ++i) {
            std::optional<EisenhowerTagEnum> tag;
            if (i % 5 != 4)
                tag = tollis::tasks::EisenhowerTag::allCases[static_cast<std::size_t>(i % 5)];
            made << TaskEntity{.prjId = project, .talId = list, .tasTitle = QStringLiteral("Task number %1").arg(i),
                               .tasIsDone = i % 5 == 3, .tasEisenhowerTag = tag};
        }
        return made;
    }();
    return tasks;
}

// Counts the rows a model announced as inserted, removed, moved or changed.
struct RowCounter
{
    explicit RowCounter(QAbstractItemModel *model)
    {
        const auto add = [this](auto, int first, int last) { rows += last - first + 1; };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model, add);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model, add);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, model, [this] { ++rows; });
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
                         [this](const QModelIndex &from, const QModelIndex &to) { rows += to.row() - from.row() + 1; });
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [this] { rows += 1000000; });
    }
    long rows = 0;
};

// The array with the task at `index` changed by `change`.
template<typename Change>
QList<TaskEntity> changed(int index, Change change)
{
    QList<TaskEntity> tasks = manyTasks();
    change(tasks[index]);
    return tasks;
}

const int openTask = 10; // tagged doIt, open

void BM_ListBuild(benchmark::State &state)
{
    const TaskArray tasks(manyTasks());
    for (auto _ : state) {
        TaskListContentModel model;
        model.setCompletedExpanded(true);
        model.setTasks(tasks);
        benchmark::DoNotOptimize(model.count());
    }
}
BENCHMARK(BM_ListBuild)->Unit(benchmark::kMicrosecond);

void BM_MatrixBuild(benchmark::State &state)
{
    const TaskArray tasks(manyTasks());
    for (auto _ : state) {
        TaskEisenhowerMatrixState matrix;
        matrix.setTasks(tasks);
        benchmark::DoNotOptimize(matrix.completedCount());
    }
}
BENCHMARK(BM_MatrixBuild)->Unit(benchmark::kMicrosecond);

// Applies `changedArray` and the original in turn; counts rows per apply.
template<typename View, typename Models>
void applyInTurn(benchmark::State &state, View &view, Models models, const QList<TaskEntity> &changedArray)
{
    const TaskArray original(manyTasks());
    const TaskArray other(changedArray);
    view.setTasks(original);
    std::vector<std::unique_ptr<RowCounter>> counters;
    for (QAbstractItemModel *model : models)
        counters.push_back(std::make_unique<RowCounter>(model));
    bool flip = false;
    for (auto _ : state) {
        view.setTasks(flip ? original : other);
        flip = !flip;
    }
    long rows = 0;
    for (const auto &counter : counters)
        rows += counter->rows;
    state.counters["rowsPerApply"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}

void BM_ListApply(benchmark::State &state, QList<TaskEntity> changedArray)
{
    TaskListContentModel model;
    model.setCompletedExpanded(true);
    applyInTurn(state, model, std::array<QAbstractItemModel *, 1>{&model}, changedArray);
}

void BM_MatrixApply(benchmark::State &state, QList<TaskEntity> changedArray)
{
    TaskEisenhowerMatrixState matrix;
    std::array<QAbstractItemModel *, 6> models{};
    for (std::size_t i = 0; i < 5; ++i)
        models[i] = matrix.boxTasks(static_cast<EisenhowerQuadrant>(i));
    models[5] = matrix.completedTasks();
    applyInTurn(state, matrix, models, changedArray);
}

const QList<TaskEntity> ticked = changed(openTask, [](TaskEntity &task) { task.tasIsDone = true; });
const QList<TaskEntity> retitledArray = changed(openTask, [](TaskEntity &task) { task.tasTitle = QStringLiteral("Renamed"); });
const QList<TaskEntity> moved = changed(openTask, [](TaskEntity &task) { task.tasEisenhowerTag = EisenhowerTagEnum::delegate; });

// The list's group stays open, so a tick moves one row into it.
BENCHMARK_CAPTURE(BM_ListApply, tick, ticked)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ListApply, retitle, retitledArray)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ListApply, otherQuadrant, moved)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatrixApply, tick, ticked)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatrixApply, retitle, retitledArray)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatrixApply, otherQuadrant, moved)->Unit(benchmark::kMicrosecond);

// A tick handed in to a list of 1,000 on screen, until the frame that
// shows it has been drawn.
void BM_ShownListTickToFrame(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/Host.qml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("import Tollis\nTaskListContentView { width: 640; height: 800 }\n");
    file.close();

    QQuickView view;
    tollisApp::prepareEngine(*view.engine());
    view.setSource(QUrl::fromLocalFile(path));
    if (view.status() != QQuickView::Ready)
        qFatal("the list could not be loaded");
    view.show();
    QQuickItem *list = view.rootObject();

    const auto untilFrame = [&view] {
        QEventLoop loop;
        QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    };
    const QVariant original = QVariant::fromValue(TaskArray(manyTasks()));
    // The first open task, on screen at the top.
    const QVariant tick = QVariant::fromValue(TaskArray(changed(0, [](TaskEntity &task) { task.tasIsDone = true; })));
    list->setProperty("tasks", original);
    untilFrame();
    bool flip = false;
    for (auto _ : state) {
        list->setProperty("tasks", flip ? original : tick);
        untilFrame();
        flip = !flip;
    }
}
BENCHMARK(BM_ShownListTickToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Drawn by the CPU, as on a machine without a graphics driver.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
