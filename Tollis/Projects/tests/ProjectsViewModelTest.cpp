// The projects screen's state over the real local stores and keyring, and
// for a Google user the in-memory backend on 127.0.0.1: the first load, the
// selection found again by id, what each refresh writes, the account rows
// that give an empty screen, the confirmations, and loads that must not
// land once something newer began.
#include "ProjectsLayout.h"
#include "ProjectsViewModel.h"

#include "ProjectsTestSupport.h"

#include <Notifications/NotificationCenter.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThreadPool>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <memory>

using namespace tollis::app;
using tollis::login::UserEntity;
using tollis::platform::NotificationCenter;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::test::waitUntil;

namespace {

// One string per project, "Name: list,list", in workspace order; a project without lists gives
// "Name: " with nothing after the separator.
QStringList names(const QList<ProjectWithListsEntity> &workspace)
{
    QStringList shown;
    for (const ProjectWithListsEntity &entry : workspace) {
        QStringList lists;
        for (const TaskListEntity &list : entry.lists)
            lists << list.talName;
        shown << entry.project.prjName + QStringLiteral(": ") + lists.join(QLatin1Char(','));
    }
    return shown;
}

// Done tasks are marked with a " (done)" suffix, so the expected lists also check the done state.
QStringList titles(const QList<TaskEntity> &tasks)
{
    QStringList shown;
    for (const TaskEntity &task : tasks)
        shown << task.tasTitle + (task.tasIsDone ? QStringLiteral(" (done)") : QString());
    return shown;
}

// Each list's name followed by its titles, in the order the overview holds them.
QStringList overview(const QList<TaskListWithTasksEntity> &lists)
{
    QStringList shown;
    for (const TaskListWithTasksEntity &entry : lists)
        shown << entry.taskList.talName + QStringLiteral(": ") + titles(entry.tasks).join(QLatin1Char(','));
    return shown;
}

class ProjectsViewModelTest : public testing::Test
{
protected:
    // Work a test left running ends before its stores and server go.
    void TearDown() override
    {
        // The pool drains first; processEvents then runs the main-thread continuations that work
        // queued, while accounts still exists.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    // The record handed back is the one stored, so tests can use its ids to look up what the
    // screen shows.
    ProjectEntity addProject(const QString &name)
    {
        const ProjectEntity project{.prjUserId = accounts.local.userId, .prjName = name};
        EXPECT_TRUE(apps().projects.newProject(project).result);
        return project;
    }
    TaskListEntity addList(const ProjectEntity &project, const QString &name)
    {
        const TaskListEntity list{.prjId = project.prjId, .talName = name};
        EXPECT_TRUE(apps().taskLists.newTaskList(list).result);
        return list;
    }
    TaskEntity addTask(const TaskListEntity &list, const QString &title, bool done = false)
    {
        const TaskEntity task{.prjId = list.prjId, .talId = list.talId, .tasTitle = title, .tasIsDone = done};
        EXPECT_TRUE(apps().tasks.newTask(task).result);
        return task;
    }
    // These are the use cases the wiring gives a local user, so writes made here are what a local
    // screen reads.
    tollis::tasks::TasksApplicationFactory::Applications &apps() { return accounts.localApplications; }

    // A screen shown with the stored user, its first load ended.
    std::unique_ptr<ProjectsViewModel> shownScreen()
    {
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void.
        auto model = std::make_unique<ProjectsViewModel>();
        model->start();
        EXPECT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        return model;
    }

    // While it lives it holds the wiring override, so every screen built in a test uses these
    // stores, the held repository and the in-memory backend.
    test::ProjectsAccounts accounts;
};

// The local user with a project of two lists (tasks in both) and an empty
// project.
class LocalProjectsTest : public ProjectsViewModelTest
{
protected:
    // The user is stored first, so the first start finds it. Projects come before their lists and
    // lists before their tasks, and "Renew the domain" is stored done.
    LocalProjectsTest()
    {
        test::storeUser(accounts.localUser());
        website = addProject(QStringLiteral("Website"));
        checklist = addList(website, QStringLiteral("Checklist"));
        ideas = addList(website, QStringLiteral("Ideas"));
        hiring = addProject(QStringLiteral("Hiring"));
        photos = addTask(checklist, QStringLiteral("Choose photos"));
        domain = addTask(checklist, QStringLiteral("Renew the domain"), true);
        podcast = addTask(ideas, QStringLiteral("Podcast"));
    }

    ProjectEntity website, hiring;
    TaskListEntity checklist, ideas;
    TaskEntity photos, domain, podcast;
};

} // namespace

TEST_F(LocalProjectsTest, theFirstLoadOpensEveryProjectAndLaterOnlyNewOnes)
{
    ProjectsViewModel model;
    // Before start, the screen already reports loading and has no use cases.
    EXPECT_TRUE(model.isLoading());
    EXPECT_FALSE(model.hasApplications());
    model.start();
    ASSERT_TRUE(waitUntil([&] { return !model.isLoading(); }));
    EXPECT_EQ(model.userId(), accounts.local.userId);
    EXPECT_EQ(names(model.workspace()), (QStringList{QStringLiteral("Website: Checklist,Ideas"), QStringLiteral("Hiring: ")}));
    // The first load opens both projects, including Hiring, which has no lists.
    EXPECT_EQ(model.expandedProjectIds(), (QSet<QUuid>{website.prjId, hiring.prjId}));
    EXPECT_EQ(model.sidebar()->count(), 2);
    EXPECT_EQ(model.detailSelection().value().index(), 0u) << "nothing selected: the placeholder";

    // The user closes one; a later project opens, the closed one stays closed.
    model.setProjectExpanded(uuidText(hiring.prjId), false);
    // The awaited add includes its reload, so the workspace already holds the new project at the
    // end, after the two stored ones.
    QCoro::waitFor(model.addProject(QStringLiteral("Podcast season")));
    ASSERT_EQ(model.workspace().size(), 3);
    const QUuid added = model.workspace().at(2).id();
    EXPECT_EQ(model.expandedProjectIds(), (QSet<QUuid>{website.prjId, added}));
    EXPECT_EQ(model.workspace().at(2).project.prjUserId, accounts.local.userId);

    // A deleted project's id stays in the set.
    QCoro::waitFor(model.projectsController()->delete_(model.workspace().at(2).project));
    EXPECT_EQ(model.workspace().size(), 2);
    EXPECT_TRUE(model.expandedProjectIds().contains(added));

    // Shown again (a new screen would be made; this one only starts once).
    const int calls = accounts.factoryCalls;
    // A second start must not ask the factory again; the idle wait ensures any work it could have
    // started has ended before counting.
    model.start();
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(accounts.factoryCalls, calls);
}

TEST_F(LocalProjectsTest, aSelectionIsFoundAgainByIdWithItsFreshRecord)
{
    const auto model = shownScreen();
    model->selectList(checklist, website);
    // Waiting for both of Checklist's tasks ensures the list selection's load has landed before
    // the detail is read.
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 2; }));
    const ProjectsDetailSelectionEnum shown = model->detailSelection();
    const auto *list = shown.asList();
    ASSERT_TRUE(list);
    EXPECT_EQ(titles(list->tasks), (QStringList{QStringLiteral("Choose photos"), QStringLiteral("Renew the domain (done)")}));

    // Renames reload the workspace (and the lists): the selection carries the new names.
    QCoro::waitFor(model->renameProject(website, QStringLiteral("Website relaunch")));
    QCoro::waitFor(model->renameTaskList(checklist, QStringLiteral("Launch checklist")));
    EXPECT_EQ(model->selectedProject()->prjName, QStringLiteral("Website relaunch"));
    EXPECT_EQ(model->selectedTaskList()->talName, QStringLiteral("Launch checklist"));
    EXPECT_EQ(model->detailSelection().asList()->list.talName, QStringLiteral("Launch checklist"));

    // The project overview: at once with the lists held, then with their tasks.
    model->selectProject(*model->selectedProject());
    EXPECT_TRUE(model->singleListTasks().isEmpty());
    const QStringList loaded{QStringLiteral("Launch checklist: Choose photos,Renew the domain (done)"), QStringLiteral("Ideas: Podcast")};
    EXPECT_TRUE(waitUntil([&] { return overview(model->detailSelection().asProject()->lists) == loaded; }))
        << overview(model->detailSelection().asProject()->lists).join(QLatin1Char('|')).toStdString();
}

TEST_F(LocalProjectsTest, eachRefreshWritesOnlyWhatItsChangeTouched)
{
    const auto model = shownScreen();
    model->selectList(checklist, website);
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 2; }));

    // A tick in the selected list: its tasks only.
    QSignalSpy workspace(model.get(), &ProjectsViewModel::workspaceChanged);
    QSignalSpy selection(model.get(), &ProjectsViewModel::selectionChanged);
    QCoro::waitFor(model->toggleTaskDone(photos, true));
    EXPECT_EQ(titles(model->singleListTasks()), (QStringList{QStringLiteral("Choose photos (done)"), QStringLiteral("Renew the domain (done)")}));
    // A task change in a list neither selected nor in the selected project... (none here): one in Ideas.
    const int ideasReads = accounts.localTasks->readsOf(ideas.talId);
    QCoro::waitFor(model->addTask(ideas, QStringLiteral("Newsletter")));
    EXPECT_EQ(accounts.localTasks->readsOf(ideas.talId), ideasReads + 1);
    EXPECT_EQ(titles(model->singleListTasks()).size(), 2) << "another list's change leaves the shown tasks";
    // Neither a task tick nor an add in another list reloads the workspace or resets the
    // selection.
    EXPECT_EQ(workspace.count(), 0);
    EXPECT_EQ(selection.count(), 0);

    // The overview: a tick replaces that list's entry only; a new list
    // joins empty while the others keep their tasks without a read.
    model->selectProject(website);
    // Both lists' entries must be present before the tick, or the replaced entry could not be told
    // apart from a first load.
    ASSERT_TRUE(waitUntil([&] { return model->projectOverviewLists().size() == 2; }));
    QCoro::waitFor(model->toggleTaskDone(podcast, true));
    EXPECT_EQ(overview(model->projectOverviewLists()),
              (QStringList{QStringLiteral("Checklist: Choose photos (done),Renew the domain (done)"),
                           QStringLiteral("Ideas: Podcast (done),Newsletter")}));
    // Checklist's count is noted before the new list is added; an unchanged count shows its tasks
    // were kept without a read.
    const int checklistReads = accounts.localTasks->readsOf(checklist.talId);
    QCoro::waitFor(model->addTaskList(website, QStringLiteral("Press")));
    EXPECT_EQ(overview(model->projectOverviewLists()),
              (QStringList{QStringLiteral("Checklist: Choose photos (done),Renew the domain (done)"),
                           QStringLiteral("Ideas: Podcast (done),Newsletter"), QStringLiteral("Press: ")}));
    EXPECT_EQ(accounts.localTasks->readsOf(checklist.talId), checklistReads);
    EXPECT_EQ(names(model->workspace()).first(), QStringLiteral("Website: Checklist,Ideas,Press"));
    // Still two expanded projects: a list change adds no project to the set.
    EXPECT_EQ(model->expandedProjectIds().size(), 2) << "a list change opens nothing";

    // A project change reloads the whole workspace and keeps the selection.
    QCoro::waitFor(model->addProject(QStringLiteral("Garden")));
    EXPECT_EQ(model->workspace().size(), 3);
    EXPECT_EQ(model->selectedProject()->prjId, website.prjId);
    EXPECT_EQ(model->projectOverviewLists().size(), 3);
}

TEST_F(LocalProjectsTest, deletingTheSelectedListShowsTheRemainingListsWithTheirTasks)
{
    const auto model = shownScreen();
    model->selectList(checklist, website);
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 2; }));

    // The request only opens the confirmation; nothing is deleted until it is confirmed.
    model->requestDeleteTaskList(checklist);
    EXPECT_TRUE(model->hasListPendingDeletion());
    EXPECT_EQ(model->listDeletionTitle(), QStringLiteral("task-lists-delete-confirmation-title")) << "no table loaded here";
    // Checklist's reads are held before confirming, so the reload that follows the deletion stops
    // at the gate and the busy state can be seen.
    accounts.localTasks->holdReadsOf(checklist.talId);
    model->confirmDeleteTaskList();
    EXPECT_FALSE(model->hasListPendingDeletion()) << "the confirmation closes at once";
    EXPECT_EQ(model->deletingListId(), checklist.talId);
    // One held read shows the deletion has run and its reload is waiting.
    ASSERT_TRUE(waitUntil([&] { return accounts.localTasks->gate.waiting() == 1; }));
    accounts.localTasks->release();
    // deletingListId clears only once the held reload has been let through and has ended.
    ASSERT_TRUE(waitUntil([&] { return !model->deletingListId(); }));

    // With its list gone, the selection falls back to the project's overview of the remaining
    // list.
    EXPECT_FALSE(model->selectedTaskList());
    ASSERT_TRUE(model->detailSelection().asProject());
    EXPECT_EQ(overview(model->detailSelection().asProject()->lists), QStringList{QStringLiteral("Ideas: Podcast")});
    EXPECT_EQ(names(model->workspace()).first(), QStringLiteral("Website: Ideas"));
    // The deleted list's tasks are gone from the store too, not just from the screen.
    EXPECT_TRUE(apps().tasks.getAllTasksByTalId(checklist.talId).dataAs<QList<TaskEntity>>()->isEmpty());
}

TEST_F(LocalProjectsTest, deletingTheSelectedProjectLeavesNothingSelected)
{
    const auto model = shownScreen();
    // Hiring, which has no lists, is selected and then deleted.
    model->selectProject(hiring);
    model->deleteProject(hiring);
    EXPECT_EQ(model->deletingProjectId(), hiring.prjId);
    // The busy id is set synchronously and clears when the deletion and its reload end.
    ASSERT_TRUE(waitUntil([&] { return !model->deletingProjectId(); }));
    EXPECT_EQ(model->workspace().size(), 1);
    EXPECT_FALSE(model->selectedProject());
    EXPECT_EQ(model->detailSelection().value().index(), 0u);
    EXPECT_TRUE(model->projectOverviewLists().isEmpty());

    // A project with lists is refused; the reload shows it again.
    model->deleteProject(website);
    ASSERT_TRUE(waitUntil([&] { return !model->deletingProjectId(); }));
    EXPECT_EQ(model->workspace().size(), 1);
}

TEST_F(LocalProjectsTest, theCompletedTasksConfirmationBusiesUntilTheListIsReloaded)
{
    const auto model = shownScreen();
    model->selectList(checklist, website);
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 2; }));

    // An empty array opens it too, and confirming deletes nothing.
    model->requestDeleteAllCompleted(QList<TaskEntity>{});
    EXPECT_TRUE(model->hasCompletedTasksPendingDeletion());
    model->confirmDeleteAllCompletedTasks();
    ASSERT_TRUE(waitUntil([&] { return !model->hasCompletedTasksPendingDeletion(); }));
    EXPECT_FALSE(model->completedTasksDeletionErrorMessage());

    // Confirmed: busy until the list's tasks have been reloaded, then closed.
    model->requestDeleteAllCompleted(QList<TaskEntity>{domain});
    accounts.localTasks->holdReadsOf(checklist.talId);
    model->confirmDeleteAllCompletedTasks();
    EXPECT_TRUE(model->isDeletingCompletedTasks());
    model->confirmDeleteAllCompletedTasks(); // Enter while busy: nothing more
    ASSERT_TRUE(waitUntil([&] { return accounts.localTasks->gate.waiting() == 1; }));
    // The confirmation stays open while the reload is held, even though the deletion itself has
    // run.
    EXPECT_TRUE(model->hasCompletedTasksPendingDeletion());
    accounts.localTasks->release();
    ASSERT_TRUE(waitUntil([&] { return !model->hasCompletedTasksPendingDeletion(); }));
    EXPECT_FALSE(model->isDeletingCompletedTasks());
    // Only the open task is left after the reload.
    EXPECT_EQ(titles(model->singleListTasks()), QStringList{QStringLiteral("Choose photos")});
    EXPECT_FALSE(model->isCompletedTasksDeletionErrorShown());
}

TEST_F(LocalProjectsTest, withoutUseCasesActionsDoNothingAndConfirmationsStayOpen)
{
    // With no stored user the screen gets no use cases, so every action below has nothing to run
    // on.
    test::forgetUser();
    const auto model = shownScreen();
    EXPECT_FALSE(model->hasApplications());
    model->requestDeleteTaskList(checklist);
    // With no use cases, confirming does nothing and the confirmation stays open until it is
    // cancelled.
    model->confirmDeleteTaskList();
    EXPECT_TRUE(model->hasListPendingDeletion());
    model->cancelDeleteTaskList();
    EXPECT_FALSE(model->hasListPendingDeletion());
    model->requestDeleteAllCompleted(QList<TaskEntity>{domain});
    model->confirmDeleteAllCompletedTasks();
    EXPECT_TRUE(model->hasCompletedTasksPendingDeletion());
    EXPECT_FALSE(model->isDeletingCompletedTasks());
    // The busy project id is set and cleared within the same call, so it is already empty here.
    model->deleteProject(hiring);
    EXPECT_FALSE(model->deletingProjectId()) << "shown and cleared at once";
    QCoro::waitFor(model->addProject(QStringLiteral("Nowhere")));
    // Still the two projects stored by the fixture; the add wrote nothing.
    EXPECT_EQ(apps().projects.getAllProjects(accounts.local.userId).dataAs<QList<ProjectEntity>>()->size(), 2);
}

// Accounts that cannot be served give the empty screen and write nothing.
TEST_F(ProjectsViewModelTest, anAccountThatCannotBeServedShowsAnEmptyWorkspace)
{
    UserEntity braces;
    // The id is wrapped in braces so it is not accepted as UUID text.
    braces.usrId = QStringLiteral("{") + braces.usrId + QStringLiteral("}");
    UserEntity google = accounts.googleUser();
    struct Row
    {
        const char *name;
        std::function<void()> arrange;
        // Whether start leaves userId different from the value the screen had before it started.
        bool userIdSet;
        // A server that refused or failed a request may answer the next.
        bool hasUseCases;
        // Why an add row's name is not added (the add row keeps it).
        const char *refusal = nullptr;
    };
    const std::vector<Row> rows{
        {"no stored user", [] {}, false, false, "tasks-add-refused-no-profile"},
        {"an id that is not UUID text", [&] { test::storeUser(braces); }, false, false, "tasks-add-refused-no-profile"},
        {"local stores that cannot be opened", [&] {
             test::storeUser(accounts.localUser());
             accounts.localStoresFail = true;
         }, true, false, "tasks-add-refused-stores"},
        {"a Google user with an unusable address", [&] {
             test::storeUser(google);
             accounts.backendBase = QStringLiteral("not an address");
         }, true, false, "tasks-add-refused-stores"},
        {"a Google user the server refuses (401)", [&] {
             test::storeUser(google);
             accounts.token = QStringLiteral("wrong token");
         }, true, true},
        {"a Google user whose server fails (500)", [&] {
             test::storeUser(google);
             accounts.remote.server->respondOnce("GET", "/v0/projects", 500, "{}");
         }, true, true},
    };
    // Each row arranges its account, checks a fresh screen, then resets the user, flags, address
    // and token so the next row starts from no stored user.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Counted before arranging: a row that sets no user id must not reach the factory at all.
        const int factoryCalls = accounts.factoryCalls;
        row.arrange();
        ProjectsViewModel model;
        const QUuid initial = model.userId();
        model.start();
        ASSERT_TRUE(waitUntil([&] { return !model.isLoading(); }));
        EXPECT_TRUE(model.workspace().isEmpty());
        EXPECT_EQ(model.sidebar()->count(), 0);
        EXPECT_EQ(model.detailSelection().value().index(), 0u);
        EXPECT_EQ(model.userId() != initial, row.userIdSet);
        if (!row.userIdSet) {
            EXPECT_EQ(accounts.factoryCalls, factoryCalls) << "no use cases are asked for";
        }
        EXPECT_EQ(model.hasApplications(), row.hasUseCases);
        // Only rows without use cases check the add's refusal; with use cases, the add would reach
        // the server.
        if (!row.hasUseCases) {
            // Untranslated here: the key is the text.
            PendingAction action;
            // The add is refused before anything runs, so the action is finished as soon as the
            // call returns.
            model.addProject(QStringLiteral("Nowhere"), &action);
            EXPECT_TRUE(action.isFinished());
            EXPECT_EQ(action.refusal(), QString::fromLatin1(row.refusal));
            EXPECT_TRUE(model.workspace().isEmpty());
        }
        test::forgetUser();
        accounts.localStoresFail = false;
        accounts.backendBase = accounts.remote.server->baseURL().toString();
        accounts.token = QString::fromStdString(accounts.remote.server->token());
    }
    // No row, refused or failing, stored a project on the server.
    EXPECT_TRUE(accounts.remote.server->records("projects").empty()) << "nothing written";
}

TEST_F(ProjectsViewModelTest, aGoogleUsersWorkspaceComesFromTheBackend)
{
    test::storeUser(accounts.googleUser());
    // The project is written straight to the server's repository, so the screen can only learn of
    // it through its load.
    ASSERT_TRUE(accounts.remote.projectRepository->new_({.prjUserId = accounts.remote.userId, .prjName = QStringLiteral("Server project")}).result);
    const auto model = shownScreen();
    EXPECT_TRUE(model->hasApplications());
    EXPECT_EQ(names(model->workspace()), QStringList{QStringLiteral("Server project: ")});
    // Adding through the screen sends the list to the server, and the reload shows it under its
    // project.
    QCoro::waitFor(model->addTaskList(model->workspace().first().project, QStringLiteral("Inbox")));
    EXPECT_EQ(names(model->workspace()), QStringList{QStringLiteral("Server project: Inbox")});
    EXPECT_EQ(accounts.remote.server->records("task-lists").size(), 1u);
}

TEST_F(ProjectsViewModelTest, aFailedDeletionOfCompletedTasksClosesTheConfirmationThenShowsItsText)
{
    test::storeUser(accounts.googleUser());
    const auto model = shownScreen();
    QCoro::waitFor(model->addProject(QStringLiteral("Server project")));
    QCoro::waitFor(model->addTaskList(model->workspace().first().project, QStringLiteral("Inbox")));
    const TaskListEntity inbox = model->workspace().first().lists.first();
    model->selectList(inbox, model->workspace().first().project);
    QCoro::waitFor(model->addTask(inbox, QStringLiteral("Renew")));
    QCoro::waitFor(model->toggleTaskDone(model->singleListTasks().first(), true));
    // The server route takes the list id in lower case and without braces.
    const std::string path = "/v0/task-lists/" + inbox.talId.toString(QUuid::WithoutBraces).toLower().toStdString() + "/completed-tasks";

    QSignalSpy pending(model.get(), &ProjectsViewModel::completedTasksPendingDeletionChanged);
    QSignalSpy error(model.get(), &ProjectsViewModel::completedTasksDeletionErrorChanged);
    // Runs when the error signal fires and checks that the confirmation has already closed by
    // then.
    QObject::connect(model.get(), &ProjectsViewModel::completedTasksDeletionErrorChanged, model.get(), [&] {
        EXPECT_FALSE(model->hasCompletedTasksPendingDeletion()) << "the alert follows the closed confirmation";
    });
    // Only the next DELETE on this path fails; later requests are answered normally.
    accounts.remote.server->respondOnce("DELETE", path, 500, "{}");
    model->requestDeleteAllCompleted(model->singleListTasks());
    model->confirmDeleteAllCompletedTasks();
    ASSERT_TRUE(waitUntil([&] { return model->isCompletedTasksDeletionErrorShown(); }));
    EXPECT_EQ(model->completedTasksDeletionErrorText(), QStringLiteral("error del servidor (500)"));
    // The failed deletion still reloads the list, and the done task is still there.
    EXPECT_EQ(titles(model->singleListTasks()), QStringList{QStringLiteral("Renew (done)")});
    model->setCompletedTasksDeletionErrorShown(true);
    EXPECT_TRUE(model->isCompletedTasksDeletionErrorShown()) << "writing true changes nothing";
    // Writing false dismisses the alert and clears its message.
    model->setCompletedTasksDeletionErrorShown(false);
    EXPECT_FALSE(model->completedTasksDeletionErrorMessage());

    // Closed by its backdrop while busy, the deletion goes on; a success
    // shows no alert.
    model->requestDeleteAllCompleted(model->singleListTasks());
    model->confirmDeleteAllCompletedTasks();
    // The confirmation is cancelled while the deletion runs, and the deletion still completes.
    model->cancelDeleteAllCompletedTasks();
    EXPECT_FALSE(model->hasCompletedTasksPendingDeletion());
    ASSERT_TRUE(waitUntil([&] { return !model->isDeletingCompletedTasks(); }));
    // With the one-time failure used up, this deletion succeeds and the list comes back empty.
    EXPECT_TRUE(model->singleListTasks().isEmpty());
    EXPECT_FALSE(model->isCompletedTasksDeletionErrorShown());
    // Two error signals: one when the alert was shown and one when it was cleared; the successful
    // run adds none.
    EXPECT_EQ(error.count(), 2);
}

// A load started for the previous account lands after the switch: the new
// account's workspace stays.
TEST_F(ProjectsViewModelTest, aGoogleLoadHeldAcrossASwitchToALocalUserIsDropped)
{
    // Both accounts have a project, so the workspace shows which account's load landed.
    test::storeUser(accounts.googleUser());
    ASSERT_TRUE(accounts.remote.projectRepository->new_({.prjUserId = accounts.remote.userId, .prjName = QStringLiteral("Server project")}).result);
    const ProjectEntity local{.prjUserId = accounts.local.userId, .prjName = QStringLiteral("Local project")};
    ASSERT_TRUE(apps().projects.newProject(local).result);

    // The gate is closed before start, so the Google load's first request waits in the token
    // provider.
    accounts.backendGate->close();
    ProjectsViewModel model;
    model.start();
    ASSERT_TRUE(waitUntil([&] { return accounts.backendGate->waiting() == 1; }));
    // The user switch and its notification come while that request is still held.
    test::storeUser(accounts.localUser());
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
    ASSERT_TRUE(waitUntil([&] { return !model.isLoading(); }));
    EXPECT_EQ(names(model.workspace()), QStringList{QStringLiteral("Local project: ")});
    // The held request is let through only after the local workspace is shown.
    accounts.backendGate->open();
    // The held load reaches the server, and its answer is dropped.
    ASSERT_TRUE(waitUntil([&] { return !accounts.remote.server->requests().empty(); }));
    // All pool work has ended, so the Google answer has arrived and been dropped, not just
    // delayed.
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(names(model.workspace()), QStringList{QStringLiteral("Local project: ")});
    EXPECT_EQ(model.userId(), accounts.local.userId);
    EXPECT_FALSE(model.isLoading());
}

TEST_F(LocalProjectsTest, aSwitchToAnAccountThatCannotBeServedClearsThePreviousOnesProjects)
{
    const auto model = shownScreen();
    model->selectList(checklist, website);
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 2; }));
    // A Google user whose address is unusable: its factory fails.
    test::storeUser(accounts.googleUser());
    // An empty base address makes the Google factory fail.
    accounts.backendBase = QString();
    // The reload may start and end between two polls: note that it showed.
    bool loadingShown = false;
    QObject::connect(model.get(), &ProjectsViewModel::isLoadingChanged, model.get(),
                     [&] { loadingShown = loadingShown || model->isLoading(); });
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
    ASSERT_TRUE(waitUntil([&] { return loadingShown && !model->isLoading(); }));
    EXPECT_FALSE(model->hasApplications());
    // The user id still switches to the Google user even though no use cases could be made.
    EXPECT_EQ(model->userId(), accounts.remote.userId);
    EXPECT_TRUE(model->workspace().isEmpty());
    EXPECT_EQ(model->detailSelection().value().index(), 0u);
    // With no use cases the add goes nowhere, and the local user's two projects are unchanged.
    QCoro::waitFor(model->addProject(QStringLiteral("Lands nowhere")));
    EXPECT_EQ(apps().projects.getAllProjects(accounts.local.userId).dataAs<QList<ProjectEntity>>()->size(), 2);

    // The same user again whose factory fails keeps its use cases.
    test::storeUser(accounts.localUser());
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading() && model->workspace().size() == 2; }));
    model->selectList(checklist, website);
    // The same user posted again reloads, and the selected list is found again by its id.
    NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange);
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(model->selectedTaskList()->talId, checklist.talId) << "the selection is found again";
}

TEST_F(LocalProjectsTest, aListsTasksHeldWhileAnotherIsSelectedNeverShow)
{
    const auto model = shownScreen();
    // Checklist's reads are held before it is selected, so its tasks stay pending.
    accounts.localTasks->holdReadsOf(checklist.talId);
    model->selectList(checklist, website);
    ASSERT_TRUE(waitUntil([&] { return accounts.localTasks->gate.waiting() == 1; }));
    // Ideas is selected while Checklist's read is still held.
    model->selectList(ideas, website);
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 1; }));
    accounts.localTasks->release();
    // Checklist's read is released and all work has ended, yet Ideas' single task is still the one
    // shown.
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(titles(model->singleListTasks()), QStringList{QStringLiteral("Podcast")});
    EXPECT_EQ(titles(model->detailSelection().asList()->tasks), QStringList{QStringLiteral("Podcast")});
}

TEST_F(LocalProjectsTest, anotherListsHeldTasksAreNotShownUnderTheNewList)
{
    const auto model = shownScreen();
    model->selectList(checklist, website);
    ASSERT_TRUE(waitUntil([&] { return model->singleListTasks().size() == 2; }));
    // Ideas' reads are held so its selection can be checked before its tasks arrive.
    accounts.localTasks->holdReadsOf(ideas.talId);
    model->selectList(ideas, website);
    // Shown at once, without the tasks of the list left, as loading.
    EXPECT_EQ(model->detailSelection().asList()->list.talId, ideas.talId);
    EXPECT_TRUE(model->detailSelection().asList()->tasks.isEmpty());
    // The loading flag is raised while the list is shown without tasks.
    EXPECT_TRUE(model->isDetailLoading());
    accounts.localTasks->release();
    ASSERT_TRUE(waitUntil([&] { return model->detailSelection().asList()->tasks.size() == 1; }));
    EXPECT_FALSE(model->isDetailLoading());

    // A reload of the shown list (after an add) keeps its tasks on show.
    QSignalSpy changes(model.get(), &ProjectsViewModel::detailSelectionChanged);
    // The check runs on every detail change during the add, so the reload of the shown list never
    // raises the loading flag.
    QObject::connect(model.get(), &ProjectsViewModel::detailSelectionChanged, model.get(), [&] { EXPECT_FALSE(model->isDetailLoading()); });
    QCoro::waitFor(model->addTask(ideas, QStringLiteral("Newsletter")));
    EXPECT_GT(changes.count(), 0);
    // Disconnected so the check does not apply to the loads that follow.
    QObject::disconnect(model.get(), &ProjectsViewModel::detailSelectionChanged, model.get(), nullptr);

    // A project's overview loads the same way; back to a list already
    // left, it loads again.
    accounts.localTasks->holdReadsOf(checklist.talId);
    model->selectProject(website);
    EXPECT_TRUE(model->isDetailLoading());
    ASSERT_TRUE(waitUntil([&] { return accounts.localTasks->gate.waiting() == 1; }));
    // Still loading while the held read waits.
    EXPECT_TRUE(model->isDetailLoading());
    accounts.localTasks->release();
    ASSERT_TRUE(waitUntil([&] { return !model->isDetailLoading(); }));
    EXPECT_EQ(overview(model->projectOverviewLists()),
              (QStringList{QStringLiteral("Checklist: Choose photos,Renew the domain (done)"), QStringLiteral("Ideas: Podcast,Newsletter")}));
    accounts.localTasks->holdReadsOf(ideas.talId);
    // Ideas was loaded before, yet selecting it again reads it again and shows loading.
    model->selectList(ideas, website);
    EXPECT_TRUE(model->isDetailLoading());
    accounts.localTasks->release();
    ASSERT_TRUE(waitUntil([&] { return !model->isDetailLoading(); }));
}

// The add row stays open while an add runs, so names typed quickly
// overlap: they are stored, and shown, in the order typed.
TEST_F(LocalProjectsTest, addsTypedQuicklyAreStoredInTheOrderTyped)
{
    const auto model = shownScreen();
    model->selectList(ideas, website);
    ASSERT_TRUE(waitUntil([&] { return !model->isDetailLoading(); }));
    // The first add's reload waits: the next add must wait for it.
    accounts.localTasks->holdReadsOf(ideas.talId);
    PendingAction first, second, third;
    // The three adds are started without awaiting, one right after another.
    model->addTask(TaskListItem(ideas), QStringLiteral("A"), &first);
    model->addTask(TaskListItem(ideas), QStringLiteral("B"), &second);
    model->addTask(TaskListItem(ideas), QStringLiteral("C"), &third);
    ASSERT_TRUE(waitUntil([&] { return accounts.localTasks->gate.waiting() == 1; }));
    // Everything the adds set off has run but the held reload: a second add
    // started before the first ended has stored its task by now.
    EXPECT_TRUE(tollis::test::waitUntilWorkersIdle(1)) << "only the first add's reload, held, is left";
    // Read past the held repository.
    EXPECT_EQ(titles(accounts.local.taskRepository->getAll(ideas.talId).dataAs<QList<TaskEntity>>().value_or(QList<TaskEntity>{})),
              (QStringList{QStringLiteral("Podcast"), QStringLiteral("A")}));
    // The first add is unfinished while its reload is held.
    EXPECT_FALSE(first.isFinished());
    accounts.localTasks->release();
    // The third add finishes last; by then the first two have finished as well.
    ASSERT_TRUE(waitUntil([&] { return third.isFinished(); }));
    EXPECT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_EQ(titles(model->singleListTasks()),
              (QStringList{QStringLiteral("Podcast"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(LocalProjectsTest, aScreenLeftWhileALoadIsHeldTakesNothingWhenItEnds)
{
    auto model = shownScreen();
    // Checklist's reads are held, so the selection's load and the add's reload both stop at the
    // gate.
    accounts.localTasks->holdReadsOf(checklist.talId);
    model->selectList(checklist, website);
    // The add task is kept, so it can be awaited after the screen is gone.
    QCoro::Task<> adding = model->addTask(checklist, QStringLiteral("Order banners"));
    // Two held reads: the selection's load and the reload that follows the stored task.
    ASSERT_TRUE(waitUntil([&] { return accounts.localTasks->gate.waiting() == 2; }));
    // The screen is destroyed while both reads are held.
    model.reset();
    accounts.localTasks->release();
    QCoro::waitFor(adding);
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    // The add still stored its task, for three in Checklist.
    EXPECT_EQ(apps().tasks.getAllTasksByTalId(checklist.talId).dataAs<QList<TaskEntity>>()->size(), 3);
}

TEST_F(LocalProjectsTest, showEveryDayAsksForTheFlipOfTheRecordHandedIn)
{
    const auto model = shownScreen();
    // Twice on the same drawn record: the same value twice.
    model->toggleProjectShowEveryDay(hiring);
    model->toggleProjectShowEveryDay(hiring);
    ASSERT_TRUE(waitUntil([&] {
        // The stored value becomes true.
        return apps().projects.getProject(hiring.prjId).dataAs<ProjectEntity>()->prjShowEveryDay;
    }));
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    // It is still true once all the work has ended, so the second call did not flip it back.
    EXPECT_TRUE(apps().projects.getProject(hiring.prjId).dataAs<ProjectEntity>()->prjShowEveryDay);
    // Hiring is the second project on screen; its row comes to show the stored value.
    ASSERT_TRUE(waitUntil([&] { return model->workspace().at(1).project.prjShowEveryDay; }));
}

// The panes' width limits follow the width left beside the padding.
TEST(ProjectsLayoutTest, paneWidthsFollowTheSplitWidth)
{
    struct Row
    {
        qreal fullWidth;
        qreal sidebarMinimum, sidebarIdeal, sidebarMaximum, detailMinimum, detailIdeal;
    };
    const ProjectsLayout layout;
    // The rows fit a split width equal to the full width less twice the padding: for 1000, 1000 −
    // 2·50 = 900. The sidebar ideal is 0.3 of that (270), its maximum 0.35 (315), the detail
    // minimum 0.65 (585) and the detail ideal 0.7 (630). The sidebar minimum is 260 in every row.
    for (const Row &row : {Row{1000, 260, 270, 315, 585, 630}, Row{2000, 260, 540, 630, 1170, 1260},
                           // Narrow: the sidebar keeps its minimum, never a smaller maximum.
                           Row{500, 260, 135, 260, 292.5, 315}}) {
        SCOPED_TRACE(row.fullWidth);
        // The padding is 5% of the full width on each side.
        EXPECT_DOUBLE_EQ(layout.horizontalPadding(row.fullWidth), 0.05 * row.fullWidth);
        const qreal split = layout.splitWidth(row.fullWidth);
        EXPECT_DOUBLE_EQ(layout.sidebarMinimumWidth(split), row.sidebarMinimum);
        EXPECT_DOUBLE_EQ(layout.sidebarIdealWidth(split), row.sidebarIdeal);
        EXPECT_DOUBLE_EQ(layout.sidebarMaximumWidth(split), row.sidebarMaximum);
        EXPECT_DOUBLE_EQ(layout.detailMinimumWidth(split), row.detailMinimum);
        EXPECT_DOUBLE_EQ(layout.detailIdealWidth(split), row.detailIdeal);
    }
}
