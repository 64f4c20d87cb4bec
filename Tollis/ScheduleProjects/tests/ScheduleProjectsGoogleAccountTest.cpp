// The pane for a Google account, against the in-memory backend on
// 127.0.0.1: what it loads, the day it asks daily tasks for, a tick, and
// the deletion of completed tasks as one request (and its failure).
#include "ScheduleProjectsPaneViewModel.h"

#include <QtPrinting.h>
#include <RemoteTaskBackend.h>
#include <TestEnvironment.h>
#include <UserDatabase.h>

#include <gtest/gtest.h>

using namespace tollis::app;
using tollis::tasks::DailyTaskEntity;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::test::waitUntil;

namespace {

// Method and path of every request except GETs, in the order the server got them, so the pane's
// reloads are left out and only writes are counted.
std::vector<std::string> changes(const tollis::tasks::test::InMemoryTaskServer &server)
{
    std::vector<std::string> seen;
    for (const auto &request : server.requests()) {
        if (request.method != "GET")
            seen.push_back(request.method + " " + request.path);
    }
    return seen;
}

} // namespace

TEST(ScheduleProjectsGoogleAccountTest, loadsTicksAndDeletesCompletedTasksInOneRequest)
{
    tollis::tasks::test::RemoteTaskBackend backend;
    tollis::login::UserEntity user;
    // Stored as braceless uppercase UUID text and flagged as a Google account, so the pane's use
    // cases are built through the seams set up below.
    user.usrId = backend.userId.toString(QUuid::WithoutBraces).toUpper();
    user.usrIsGoogleAccount = true;
    ASSERT_TRUE(tollis::login::UserDatabase().save(user).result);

    const ProjectEntity project{.prjUserId = backend.userId, .prjName = "Server project"};
    ASSERT_TRUE(backend.projectRepository->new_(project).result);
    // The project's id is read back from the server's list rather than taken from the value passed
    // to new_.
    const QUuid prjId = backend.projectRepository->getAll(backend.userId).dataAs<QList<ProjectEntity>>()->at(0).prjId;
    ASSERT_TRUE(backend.taskListRepository->new_({.prjId = prjId, .talName = "Inbox", .talIsDefault = true}).result);
    const QUuid talId = backend.taskListRepository->getAll(prjId).dataAs<QList<TaskListEntity>>()->at(0).talId;
    // The server files new tasks open; the done ones are closed after.
    const auto addTask = [&](const char *title, bool done) {
        ASSERT_TRUE(backend.taskRepository->new_({.prjId = prjId, .talId = talId, .tasTitle = title}).result);
        if (done)
            ASSERT_TRUE(backend.taskRepository->close(backend.taskRepository->getAll(talId).dataAs<QList<TaskEntity>>()->last().tasId).result);
    };
    addTask("Open", false);
    addTask("Done 1", true);
    addTask("Done 2", true);
    const QDateTime monday(QDate(2026, 12, 14), QTime(15, 30), QTimeZone::utc());
    // Filed under the start of Monday in UTC, the day the pane will ask for.
    ASSERT_TRUE(backend.dailyTaskRepository
                    ->new_({.dtaUserId = backend.userId, .dtaDate = DailyTaskController::startOfDay(monday), .dtaTitle = "Stand-up"})
                    .result);

    // Starts from the default seams and swaps in the local server's base URL and a provider that
    // hands out the server's token; the override keeps them in place while `wiring` lives.
    TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
    seams.apiBaseURL = [&] { return backend.server->baseURL().toString(); };
    seams.makeTokenProvider = [&] {
        return std::make_shared<tollis::tasks::test::FixedTokenProvider>(QString::fromStdString(backend.server->token()));
    };
    TaskAccountWiring::Override wiring(seams);
    // Drops the requests made while seeding, so the checks below see only what the pane sends.
    backend.server->clearRequests();

    ScheduleProjectsPaneViewModel pane;
    pane.setCalendar(CalendarContext::make(QTimeZone::utc(), QLocale("en_US")));
    pane.setSelectedDate(monday);
    pane.start();
    // Loading done and Monday's day job finished, so both the workspace and the daily tasks are
    // in.
    ASSERT_TRUE(waitUntil([&] { return !pane.isLoading() && pane.finishedDayJobs() == 1; }));
    ASSERT_EQ(pane.workspace().size(), 1);
    EXPECT_EQ(pane.workspace().at(0).project.prjName, "Server project");
    // All three tasks, the open one and both done ones.
    EXPECT_EQ(pane.workspace().at(0).tasks.size(), 3);
    ASSERT_EQ(pane.dailyTasks().size(), 1);
    EXPECT_EQ(pane.dailyTasks().at(0).dtaTitle, "Stand-up");
    bool askedForTheDay = false;
    // The day is sent as the date of 15:30 UTC in the calendar's zone, 2026-12-14.
    for (const auto &request : backend.server->requests())
        askedForTheDay = askedForTheDay || (request.path == "/v0/daily-tasks" && request.query == "date=2026-12-14");
    EXPECT_TRUE(askedForTheDay);

    backend.server->clearRequests();
    const TaskEntity open = pane.workspace().at(0).tasks.at(0);
    // The tick must be a single write, after which the pane reads the list again.
    QCoro::waitFor(pane.toggleTaskDone(open, true));
    EXPECT_EQ(changes(*backend.server).size(), 1u);
    EXPECT_TRUE(pane.workspace().at(0).tasks.at(0).tasIsDone) << "the list was read again";

    backend.server->clearRequests();
    // Request, then confirm: the deletion runs only after both.
    pane.requestDeleteAllCompleted(pane.workspace().at(0).tasks);
    pane.confirmDeleteAllCompletedTasks();
    ASSERT_TRUE(waitUntil([&] { return !pane.isDeletingCompletedTasks(); }));
    const std::string completedPath = "/v0/task-lists/" + talId.toString(QUuid::WithoutBraces).toStdString() + "/completed-tasks";
    EXPECT_EQ(changes(*backend.server), std::vector<std::string>{"DELETE " + completedPath}) << "one request, not one per task";
    // After the tick all three tasks were done, so the one deletion leaves the list empty.
    EXPECT_TRUE(pane.workspace().at(0).tasks.isEmpty());
    EXPECT_FALSE(pane.isCompletedTasksDeletionErrorShown());

    // A failure closes the confirmation and shows the server's text.
    addTask("Late", true);
    // Only the next DELETE on that path fails, with status 500; the text the pane shows is built
    // from the status, not from the body's message.
    backend.server->respondOnce("DELETE", completedPath, 500, R"({"error":"fallo interno"})");
    pane.requestDeleteAllCompleted({{.prjId = prjId, .talId = talId, .tasTitle = "Late", .tasIsDone = true}});
    pane.confirmDeleteAllCompletedTasks();
    ASSERT_TRUE(waitUntil([&] { return !pane.isDeletingCompletedTasks(); }));
    EXPECT_FALSE(pane.hasCompletedTasksPendingDeletion());
    ASSERT_TRUE(pane.isCompletedTasksDeletionErrorShown());
    EXPECT_EQ(pane.completedTasksDeletionErrorText(), "error del servidor (500)");
    // Late stays after the failed deletion, and the list is still read again.
    EXPECT_EQ(pane.workspace().at(0).tasks.size(), 1) << "reloaded all the same";
    // Dismissing the alert clears its flag.
    pane.setCompletedTasksDeletionErrorShown(false);
    EXPECT_FALSE(pane.isCompletedTasksDeletionErrorShown());
}
