// Which storage the factory's use cases reach.

#include "ProjectsDatabase.h"
#include "QtPrinting.h"
#include "RemoteTaskBackend.h"
#include "TasksApplicationFactory.h"

#include <gtest/gtest.h>

namespace tollis::tasks::test {
namespace {

using Applications = TasksApplicationFactory::Applications;

// With the Google flag set and no client, make fails with only its infrastructure message set and
// carries no data, so callers can tell a missing connection from a domain or database failure.
TEST(TasksApplicationFactory, AGoogleAccountWithoutAClientFails)
{
    const auto made = TasksApplicationFactory::make(true, std::nullopt);
    EXPECT_FALSE(made.result);
    EXPECT_FALSE(made.data.has_value());
    EXPECT_EQ(made.infrastructureMessage, QStringLiteral("No hay conexión configurada para la cuenta de Google"));
    EXPECT_FALSE(made.domainMessage || made.applicationMessage || made.databaseMessage);
}

// The Google path builds use cases over the remote backend, and building them alone sends nothing;
// requests start only with the first use case call.
TEST(TasksApplicationFactory, AGoogleAccountGetsUseCasesOverTheBackendWithoutTrafficUntilUsed)
{
    RemoteTaskBackend backend;
    const auto made = TasksApplicationFactory::make(true, backend.client);
    ASSERT_TRUE(made.result);
    EXPECT_TRUE(backend.server->requests().empty()) << "making the use cases sends nothing";

    const auto applications = made.dataAs<Applications>();
    ASSERT_TRUE(applications);
    const auto project = applications->projects.newProject({.prjUserId = backend.userId, .prjName = QStringLiteral("P")});
    ASSERT_TRUE(project.result) << project.failureText().toStdString();
    // The list takes the project id from the entity the project use case handed back, not from the
    // one passed in.
    const auto list = applications->taskLists.newTaskList({.prjId = project.dataAs<ProjectEntity>()->prjId, .talName = QStringLiteral("L")});
    ASSERT_TRUE(list.result) << list.failureText().toStdString();
    EXPECT_EQ(backend.server->records("projects").size(), 1u);
    EXPECT_EQ(backend.server->records("task-lists").size(), 1u);
    // A project database made afresh for the same user finds no projects, so the remote use cases
    // wrote nothing to the local store.
    EXPECT_TRUE(ProjectsDatabase::make().dataAs<ProjectsDatabase>()->getAllProjects(backend.userId).dataAs<QList<ProjectEntity>>()->isEmpty())
        << "nothing reaches the local store";
}

// With the flag false the client is ignored: every use case works on local stores and the backend
// sees no request.
TEST(TasksApplicationFactory, ALocalAccountGetsTheLocalStoresEvenWhenGivenAClient)
{
    RemoteTaskBackend backend;
    const auto made = TasksApplicationFactory::make(false, backend.client);
    ASSERT_TRUE(made.result) << made.failureText().toStdString();
    const auto applications = made.dataAs<Applications>();
    ASSERT_TRUE(applications);

    const ProjectEntity project{.prjUserId = backend.userId, .prjName = QStringLiteral("Local")};
    ASSERT_TRUE(applications->projects.newProject(project).result);
    const TaskListEntity list{.prjId = project.prjId, .talName = QStringLiteral("L")};
    // Creating a list needs its project, so this only succeeds when the list use case reads the
    // same project store the project use case wrote to.
    ASSERT_TRUE(applications->taskLists.newTaskList(list).result) << "the list use case sees the same project store";
    ASSERT_TRUE(applications->tasks.newTask({.prjId = project.prjId, .talId = list.talId, .tasTitle = QStringLiteral("T")}).result);
    EXPECT_TRUE(backend.server->requests().empty());

    // A project database made after the writes reads back the one project, so what the use cases
    // wrote is kept beyond their own handles.
    const auto stored = ProjectsDatabase::make().dataAs<ProjectsDatabase>()->getAllProjects(backend.userId).dataAs<QList<ProjectEntity>>();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(stored->at(0).prjId, project.prjId);
}

} // namespace
} // namespace tollis::tasks::test
