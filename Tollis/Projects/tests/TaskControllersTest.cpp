// The three task controllers over the real local stores (and the in-memory
// backend where a server failure is needed): the records each change
// builds, the reload after every change on the main thread, the console
// line of a failed project change, and the error text of a failed deletion
// of completed tasks.
#include "PendingAction.h"
#include "ProjectsController.h"
#include "Secrets.h"
#include "TaskListsController.h"
#include "TasksController.h"

#include <FaultyRepositories.h>
#include <LocalTaskBackend.h>
#include <RemoteTaskBackend.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimeZone>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

using namespace tollis::app;
using tollis::tasks::EisenhowerTagEnum;
using tollis::tasks::ProjectEntity;
using tollis::tasks::ProjectsApplication;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::tasks::TaskListsApplication;
using tollis::tasks::TasksApplication;

namespace {

// Whatever the process writes to its standard output while it lives.
class StdoutCapture
{
public:
    // Flushes first so output buffered before the capture still goes to the real stdout, keeps a
    // duplicate of descriptor 1 in m_saved, then points descriptor 1 at a temporary file so
    // everything written to stdout lands there until destruction.
    StdoutCapture()
    {
        std::fflush(stdout);
        m_saved = dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDOUT_FILENO);
    }
    // Flushes before restoring so output still buffered by stdio lands in the capture and not on
    // the terminal; closing the temporary file with fclose also removes it.
    ~StdoutCapture()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        std::fclose(m_file);
    }
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Rereads from the start of the file on each call, so it returns everything captured so far;
    // only the first 4096 bytes are read, and the buffer is shrunk to the count fread actually
    // returned.
    [[nodiscard]] QString text() const
    {
        std::fflush(stdout);
        std::rewind(m_file);
        QByteArray bytes(4096, '\0');
        bytes.resize(qsizetype(std::fread(bytes.data(), 1, size_t(bytes.size()), m_file)));
        return QString::fromUtf8(bytes);
    }

private:
    // Duplicate of the original stdout descriptor, restored and closed by the destructor; -1 only
    // before the constructor runs.
    int m_saved = -1;
    std::FILE *m_file = nullptr;
};

// The reload callbacks: what they were called with, whether on the main
// thread, and what the store held at that moment.
struct Reloads
{
    // Every reload in call order, so tests can compare both how many reloads ran and which target
    // each one named.
    QStringList calls;
    bool allOnMainThread = true;
    std::function<QString()> storeState;
    QStringList statesSeen;

    void record(const QString &call)
    {
        calls << call;
        // Stays false once any reload runs off the application's thread, so one stray call fails
        // the check even if later ones are fine; needs a QCoreApplication to exist.
        allOnMainThread = allOnMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        // Only the first test sets storeState; elsewhere statesSeen stays empty.
        if (storeState)
            statesSeen << storeState();
    }
};

// Takes the call text by value so it lives in the coroutine frame; records and returns without
// suspending, so these reloads never hold up the controller.
QCoro::Task<> recorded(Reloads *reloads, QString call)
{
    reloads->record(call);
    co_return;
}

class TaskControllersTest : public testing::Test
{
protected:
    // Each factory captures this, so the controllers write into this fixture's reloads and names
    // and must not outlive it.
    ProjectsController projectsController()
    {
        return ProjectsController(projects, [this] { return recorded(&reloads, QStringLiteral("workspace")); });
    }
    TaskListsController listsController()
    {
        // A reload of project "Launch" is recorded as "lists Launch".
        return TaskListsController(lists, [this](QUuid prjId) { return recorded(&reloads, QStringLiteral("lists ") + name(prjId)); });
    }
    TasksController tasksController(const TasksApplication &application)
    {
        // A reload for project "Launch" and list "Checklist" is recorded as "tasks
        // Launch/Checklist"; an id never named shows as "?".
        return TasksController(application, [this](QUuid prjId, QUuid talId) {
            return recorded(&reloads, QStringLiteral("tasks %1/%2").arg(name(prjId), name(talId)));
        });
    }

    // Names for the ids the test made, so reload lines read as text.
    QString name(const QUuid &id) const { return names.value(id, QStringLiteral("?")); }

    // Dereferences the read result without a check, so the project must be stored.
    ProjectEntity storedProject(const QUuid &id) const { return *projects.getProject(id).dataAs<ProjectEntity>(); }
    QList<ProjectEntity> allProjects() const
    {
        // A failed read gives an empty list rather than an error.
        return projects.getAllProjects(userId).dataAs<QList<ProjectEntity>>().value_or(QList<ProjectEntity>{});
    }
    QList<TaskListEntity> listsOf(const QUuid &prjId) const
    {
        return lists.getAllTaskListsByPrjId(prjId).dataAs<QList<TaskListEntity>>().value_or(QList<TaskListEntity>{});
    }
    QList<TaskEntity> tasksOf(const QUuid &talId) const
    {
        return tasks.getAllTasksByTalId(talId).dataAs<QList<TaskEntity>>().value_or(QList<TaskEntity>{});
    }

    // Setup goes straight through the use case and not the controller, so it adds no reload to the
    // record; EXPECT lets the test go on after a failed insert.
    ProjectEntity addProject(const QString &projectName)
    {
        const ProjectEntity project{.prjUserId = userId, .prjName = projectName};
        EXPECT_TRUE(projects.newProject(project).result);
        names.insert(project.prjId, projectName);
        return project;
    }
    TaskListEntity addList(const ProjectEntity &project, const QString &listName, bool isDefault = false)
    {
        const TaskListEntity list{.prjId = project.prjId, .talName = listName, .talIsDefault = isDefault};
        EXPECT_TRUE(lists.newTaskList(list).result);
        names.insert(list.talId, listName);
        return list;
    }
    // Tasks are not named, since reload lines only name projects and lists.
    TaskEntity addTask(const TaskListEntity &list, const QString &title, bool done = false)
    {
        const TaskEntity task{.prjId = list.prjId, .talId = list.talId, .tasTitle = title, .tasIsDone = done};
        EXPECT_TRUE(tasks.newTask(task).result);
        return task;
    }

    // Members are built in declaration order: the backend first, then the user id and the three
    // use cases that share its repositories.
    tollis::tasks::test::LocalTaskBackend backend;
    QUuid userId = backend.userId;
    ProjectsApplication projects{backend.projectRepository, backend.taskListRepository};
    TaskListsApplication lists{backend.taskListRepository, backend.projectRepository, backend.taskRepository};
    TasksApplication tasks{backend.taskRepository, backend.taskListRepository};
    QHash<QUuid, QString> names;
    Reloads reloads;
};

} // namespace

TEST_F(TaskControllersTest, projectChangesBuildTheirRecordAndReloadOnceTheStoreHasIt)
{
    // Snapshots the stored projects at each reload as names joined by commas, with "*" after those
    // shown every day; an empty store gives an empty string.
    reloads.storeState = [this] {
        QStringList shown;
        for (const ProjectEntity &project : allProjects())
            shown << project.prjName + (project.prjShowEveryDay ? QStringLiteral("*") : QString());
        return shown.join(QLatin1Char(','));
    };
    const ProjectsController controller = projectsController();
    // The name is passed with its spaces to show the controller does not trim it.
    QCoro::waitFor(controller.add(userId, QStringLiteral("  Website  "), QStringLiteral("Relaunch")));
    const QList<ProjectEntity> added = allProjects();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].prjUserId, userId);
    EXPECT_EQ(added[0].prjName, QStringLiteral("  Website  ")) << "texts go to the use case as given";
    EXPECT_EQ(added[0].prjDescription, QStringLiteral("Relaunch"));
    EXPECT_FALSE(added[0].prjShowEveryDay);

    // added[0] still has the flag off; the controller must set the flag to true rather than toggle
    // it.
    QCoro::waitFor(controller.setShowEveryDay(added[0], true));
    // The record handed in, so the flag set just before stays.
    ProjectEntity shown = storedProject(added[0].prjId);
    // The empty description is stored as an empty QString.
    QCoro::waitFor(controller.update(shown, QStringLiteral("Website 2"), QStringLiteral("")));
    const ProjectEntity renamed = storedProject(added[0].prjId);
    EXPECT_EQ(renamed.prjName, QStringLiteral("Website 2"));
    EXPECT_EQ(renamed.prjDescription, QString());
    EXPECT_TRUE(renamed.prjShowEveryDay);
    EXPECT_EQ(renamed.prjUserId, userId);

    QCoro::waitFor(controller.delete_(renamed));
    EXPECT_TRUE(allProjects().isEmpty());
    // Four changes, four reloads, all of the workspace.
    EXPECT_EQ(reloads.calls, QStringList(4, QStringLiteral("workspace")));
    // Each snapshot already holds the change that led to its reload: add, flag, rename, then the
    // empty store after the delete.
    EXPECT_EQ(reloads.statesSeen, (QStringList{QStringLiteral("  Website  "), QStringLiteral("  Website  *"),
                                               QStringLiteral("Website 2*"), QString()}));
    EXPECT_TRUE(reloads.allOnMainThread);
}

TEST_F(TaskControllersTest, aRefusedProjectChangeIsLoggedAsOneLineAndStillReloads)
{
    const ProjectEntity withLists = addProject(QStringLiteral("Busy"));
    addList(withLists, QStringLiteral("Inbox"));
    // Same id as the stored project but a new user, so the change is refused on ownership.
    const ProjectEntity foreign{.prjId = withLists.prjId, .prjUserId = QUuid::createUuid(), .prjName = QStringLiteral("Busy")};
    // Gets a fresh id that was never stored.
    const ProjectEntity missing{.prjUserId = userId, .prjName = QStringLiteral("Ghost")};
    const ProjectsController controller = projectsController();

    struct Case
    {
        const char *name;
        std::function<QCoro::Task<>()> change;
        QString line;
    };
    // One refusal of each kind, each with the single console line the controller is expected to
    // print.
    const std::vector<Case> cases{
        {"add with a blank name", [&] { return controller.add(userId, QStringLiteral(" \n "), QString()); },
         QStringLiteral("ProjectsController.add failed: The project name cannot be empty")},
        {"update of a project not stored", [&] { return controller.update(missing, QStringLiteral("Ghost 2"), QString()); },
         QStringLiteral("ProjectsController.update failed: The project does not exist")},
        {"another user's project", [&] { return controller.setShowEveryDay(foreign, true); },
         QStringLiteral("ProjectsController.setShowEveryDay failed: This project does not belong to the given user")},
        {"delete with lists", [&] { return controller.delete_(withLists); },
         QStringLiteral("ProjectsController.delete failed: The project still has task lists")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each refusal must trigger exactly one reload of its own.
        reloads.calls.clear();
        // The capture lives inside the lambda so stdout is restored before the comparison, and
        // gtest's own output is not captured.
        const QString logged = [&] {
            StdoutCapture capture;
            QCoro::waitFor(c.change());
            return capture.text();
        }();
        // Only when Secrets enables network logging is the line printed, with a trailing newline;
        // otherwise nothing is printed.
        EXPECT_EQ(logged, Secrets::isNetworkLoggingEnabled() ? c.line + QLatin1Char('\n') : QString());
        EXPECT_EQ(reloads.calls, QStringList{QStringLiteral("workspace")});
    }
    // None of the refused changes reached the store: one project, flag still off.
    EXPECT_EQ(allProjects().size(), 1);
    EXPECT_EQ(storedProject(withLists.prjId).prjShowEveryDay, false);

    // A success prints nothing.
    const QString logged = [&] {
        StdoutCapture capture;
        // Renaming a project that still has lists succeeds; only its deletion is refused.
        QCoro::waitFor(controller.update(withLists, QStringLiteral("Busy 2"), QString()));
        return capture.text();
    }();
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(TaskControllersTest, listChangesKeepOrSetTheDefaultOnlyWhereAskedAndReloadTheirProject)
{
    const ProjectEntity project = addProject(QStringLiteral("Launch"));
    const TaskListsController controller = listsController();
    // The controller creates the list, so the test learns its id only by reading the store back.
    QCoro::waitFor(controller.add(project.prjId, QStringLiteral("Checklist"), QStringLiteral("")));
    QList<TaskListEntity> stored = listsOf(project.prjId);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_FALSE(stored[0].talIsDefault) << "not even the first list is the default";
    names.insert(stored[0].talId, QStringLiteral("Checklist"));

    // Added through the use case, so it is not counted among the reloads.
    const TaskListEntity other = addList(project, QStringLiteral("Ideas"));
    QCoro::waitFor(controller.setDefault(stored[0]));
    // The record is read back fresh so it carries the default flag just set; listsOf must list
    // Checklist first.
    QCoro::waitFor(controller.update(listsOf(project.prjId)[0], QStringLiteral("Launch checklist"), QStringLiteral("Go")));
    stored = listsOf(project.prjId);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].talName, QStringLiteral("Launch checklist"));
    EXPECT_EQ(stored[0].talDescription, QStringLiteral("Go"));
    EXPECT_TRUE(stored[0].talIsDefault) << "renaming the default keeps it the default";
    EXPECT_FALSE(stored[1].talIsDefault);

    addTask(other, QStringLiteral("Podcast"));
    // Deleting the list takes its task with it, as the next lines check.
    QCoro::waitFor(controller.delete_(other));
    EXPECT_EQ(listsOf(project.prjId).size(), 1);
    EXPECT_TRUE(tasksOf(other.talId).isEmpty());
    // A refused change (blank name) reloads all the same.
    QCoro::waitFor(controller.add(project.prjId, QStringLiteral("   "), QString()));
    EXPECT_EQ(listsOf(project.prjId).size(), 1);
    // Add, setDefault, update, delete and the refused add: five reloads, all of project Launch.
    EXPECT_EQ(reloads.calls, QStringList(5, QStringLiteral("lists Launch")));
    EXPECT_TRUE(reloads.allOnMainThread);

    // Reads go through the controller without reloading; an unknown project gives an empty list.
    EXPECT_EQ(QCoro::waitFor(controller.getAllTaskLists(project.prjId)).size(), 1);
    EXPECT_TRUE(QCoro::waitFor(controller.getAllTaskLists(QUuid::createUuid())).isEmpty());
}

TEST_F(TaskControllersTest, taskChangesReplaceOnlyTheirFieldAndReloadTheirList)
{
    const ProjectEntity project = addProject(QStringLiteral("Launch"));
    const TaskListEntity list = addList(project, QStringLiteral("Checklist"));
    const TasksController controller = tasksController(tasks);
    QCoro::waitFor(controller.add(project.prjId, list.talId, QStringLiteral("Book the venue")));
    // value(0) gives a default task if the list is empty, so a missing add fails the checks below
    // rather than crashing.
    TaskEntity added = tasksOf(list.talId).value(0);
    EXPECT_EQ(added.tasTitle, QStringLiteral("Book the venue"));
    EXPECT_FALSE(added.tasIsDone);
    EXPECT_FALSE(added.tasDueDate);
    EXPECT_FALSE(added.tasEisenhowerTag);

    // A done task with a due date and a quadrant keeps all three when
    // retitled; clearing its quadrant keeps its title and state.
    const QDateTime due(QDate(2026, 5, 7), QTime(9, 0), QTimeZone::utc());
    // Set up through the use case so only the controller calls below reload.
    TaskEntity full = added;
    full.tasIsDone = true;
    full.tasDueDate = due;
    full.tasEisenhowerTag = EisenhowerTagEnum::planning;
    ASSERT_TRUE(tasks.editTask(full).result);
    QCoro::waitFor(controller.update(full, QStringLiteral("Book the big venue")));
    TaskEntity stored = tasksOf(list.talId).value(0);
    EXPECT_EQ(stored.tasTitle, QStringLiteral("Book the big venue"));
    EXPECT_TRUE(stored.tasIsDone);
    EXPECT_EQ(stored.tasDueDate, due);
    EXPECT_EQ(stored.tasEisenhowerTag, EisenhowerTagEnum::planning);
    // Clearing with std::nullopt must reach the store as no quadrant.
    QCoro::waitFor(controller.setEisenhowerTag(stored, std::nullopt));
    stored = tasksOf(list.talId).value(0);
    EXPECT_FALSE(stored.tasEisenhowerTag);
    EXPECT_EQ(stored.tasTitle, QStringLiteral("Book the big venue"));
    EXPECT_TRUE(stored.tasIsDone);

    // The state asked for, not a flip: a done task shown as open is closed again.
    TaskEntity shownOpen = stored;
    shownOpen.tasIsDone = false;
    // The record says open but the store says done; asking for done leaves it done.
    QCoro::waitFor(controller.setDone(shownOpen, true));
    EXPECT_TRUE(tasksOf(list.talId).value(0).tasIsDone);
    // stored still says done, so this reopens it.
    QCoro::waitFor(controller.setDone(stored, false));
    EXPECT_FALSE(tasksOf(list.talId).value(0).tasIsDone);

    QCoro::waitFor(controller.delete_(stored));
    EXPECT_TRUE(tasksOf(list.talId).isEmpty());
    // Add, update, clear quadrant, two setDone calls and delete: six reloads of the same list.
    EXPECT_EQ(reloads.calls, QStringList(6, QStringLiteral("tasks Launch/Checklist")));
    EXPECT_TRUE(reloads.allOnMainThread);
}

TEST_F(TaskControllersTest, deletingCompletedTasksClearsTheFirstTasksListOnlyAndNothingForNone)
{
    const ProjectEntity project = addProject(QStringLiteral("Launch"));
    const TaskListEntity first = addList(project, QStringLiteral("Checklist"));
    const TaskListEntity second = addList(project, QStringLiteral("Ideas"));
    const TaskEntity doneHere = addTask(first, QStringLiteral("Renew the domain"), true);
    addTask(first, QStringLiteral("Back up the old site"), true);
    addTask(first, QStringLiteral("Choose photos"));
    const TaskEntity doneThere = addTask(second, QStringLiteral("Podcast"), true);
    const TasksController controller = tasksController(tasks);

    // An empty list returns no error without touching the store or reloading.
    EXPECT_EQ(QCoro::waitFor(controller.deleteAllCompleted({})), std::nullopt);
    EXPECT_TRUE(reloads.calls.isEmpty()) << "an empty array calls nothing";

    // Only one of the list's done tasks is handed in; the store clears all.
    EXPECT_EQ(QCoro::waitFor(controller.deleteAllCompleted({doneHere, doneThere})), std::nullopt);
    const QList<TaskEntity> left = tasksOf(first.talId);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].tasTitle, QStringLiteral("Choose photos"));
    EXPECT_EQ(tasksOf(second.talId).size(), 1) << "the other list keeps its done task";
    // One reload, of the list of the first task handed in; the second list is not reloaded.
    EXPECT_EQ(reloads.calls, QStringList{QStringLiteral("tasks Launch/Checklist")});
}

TEST(TaskControllersBackendTest, aFailedDeletionOfCompletedTasksGivesItsTextAfterTheReload)
{
    // Nothing is stored beforehand; the scripted server decides the outcome.
    tollis::tasks::test::RemoteTaskBackend backend;
    const ProjectEntity project{.prjUserId = backend.userId, .prjName = QStringLiteral("Launch")};
    const TaskListEntity list{.prjId = project.prjId, .talName = QStringLiteral("Checklist")};
    const TaskEntity done{.prjId = project.prjId, .talId = list.talId, .tasTitle = QStringLiteral("Renew"), .tasIsDone = true};
    // The next DELETE to this list's completed-tasks path answers 500 with a JSON error body.
    backend.server->respondOnce("DELETE", "/v0/task-lists/" + list.talId.toString(QUuid::WithoutBraces).toStdString() + "/completed-tasks",
                                500, R"({"error":"fallo interno"})");
    bool reloaded = false;
    // The reload only flags that it ran, so the test can see it ran despite the failure.
    const TasksController controller(TasksApplication(backend.taskRepository, backend.taskListRepository),
                                     [&](QUuid, QUuid) -> QCoro::Task<> {
                                         reloaded = true;
                                         co_return;
                                     });
    const std::optional<QString> error = QCoro::waitFor(controller.deleteAllCompleted({done}));
    ASSERT_TRUE(error);
    // The expected text names the status code, not the message from the response body.
    EXPECT_EQ(*error, QStringLiteral("error del servidor (500)"));
    EXPECT_TRUE(reloaded);
    // The failure is reported from one request, with no second attempt.
    EXPECT_EQ(backend.server->requests().size(), 1u);
}

TEST_F(TaskControllersTest, readsGiveNothingWhenTheStoreFails)
{
    const ProjectEntity project = addProject(QStringLiteral("Launch"));
    const TaskListEntity list = addList(project, QStringLiteral("Checklist"));
    addTask(list, QStringLiteral("Choose photos"));
    // Wraps the real repository so reads pass through until a failure flag is set.
    auto faulty = std::make_shared<tollis::tasks::test::FaultyTaskRepository>(backend.taskRepository);
    const TasksController controller = tasksController(TasksApplication(faulty, backend.taskListRepository));
    // Before the failure flag is set, the stored task is read normally.
    EXPECT_EQ(QCoro::waitFor(controller.getAllTasks(list.talId)).size(), 1);
    faulty->failGetAll = true;
    // A failed read gives an empty list rather than an error.
    EXPECT_TRUE(QCoro::waitFor(controller.getAllTasks(list.talId)).isEmpty());
    EXPECT_TRUE(reloads.calls.isEmpty()) << "a read reloads nothing";
}

TEST_F(TaskControllersTest, aSlowReloadDelaysTheReturnNeverTheStoredChange)
{
    const ProjectEntity project = addProject(QStringLiteral("Launch"));
    const TaskListEntity list = addList(project, QStringLiteral("Checklist"));
    // Keeps the reload suspended until finish() is called.
    PendingAction reload;
    bool reloadStarted = false;
    // This reload sets a flag and then waits on the pending action, so add cannot complete until
    // the test ends the reload.
    const TasksController controller(tasks, [&](QUuid, QUuid) -> QCoro::Task<> {
        reloadStarted = true;
        // The screen's reload, still running until the test ends it.
        co_await reload.untilFinished();
    });
    // Started but not awaited, so the test can look at the store while the reload is still
    // pending.
    QCoro::Task<> adding = controller.add(project.prjId, list.talId, QStringLiteral("Book the venue"));
    ASSERT_TRUE(tollis::test::waitUntil([&] { return reloadStarted; }));
    // The task is already stored while the reload is still running.
    EXPECT_EQ(tasksOf(list.talId).size(), 1) << "stored before the reload";
    // The add is not done while its reload is still pending.
    EXPECT_FALSE(adding.isReady());
    // Ending the reload lets add complete.
    reload.finish();
    QCoro::waitFor(adding);
    EXPECT_TRUE(adding.isReady());
}
