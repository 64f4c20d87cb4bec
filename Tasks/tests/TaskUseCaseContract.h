/*
 * Holds a googletest typed, value-free contract suite: each backend type bound to the registered
 * suite gets the same twelve tests. The fixture builds the five application objects from the
 * backend's shared repositories. Its helpers create records through those use cases and keep the
 * copy the storage hands back, so later calls use identifiers the storage chose. Rule failures are
 * checked through expectRuleFailure, which demands that exactly one named message slot carries the
 * expected text. Some tests wrap a real repository in a Faulty repository that injects failures or
 * counts calls, then build a second application around it while the fixture's own applications
 * keep reading the real state.
 */
#pragma once

// The use cases' rules, run unchanged over every repository family. A
// backend type gives the five repositories and the acting user:
//
//     struct Backend {
//         QUuid userId;   // the user the storage acts for
//         std::shared_ptr<ProjectRepository> projectRepository;
//         std::shared_ptr<TaskListRepository> taskListRepository;
//         std::shared_ptr<TaskRepository> taskRepository;
//         std::shared_ptr<DailyTaskRepository> dailyTaskRepository;
//         std::shared_ptr<BitacoraRepository> bitacoraRepository;
//     };
//
// Records are created through the use cases and then addressed by the
// identifier the storage gave back (a server chooses its own), so the
// same cases hold for the local stores and the backend.

#include "BitacoraApplication.h"
#include "DailyTasksApplication.h"
#include "FaultyRepositories.h"
#include "QtPrinting.h"
#include "ProjectsApplication.h"
#include "TaskListsApplication.h"
#include "TasksApplication.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>

namespace tollis::tasks::test {

// The record as stored: the storage's copy when it hands one back, else the one sent.
template<typename T>
T storedRecord(const ResultEntity &result, const T &sent)
{
    // dataAs yields an optional; when the storage returns no record the sent value is used as is,
    // so any identifier in it is whatever the caller put there.
    return result.dataAs<T>().value_or(sent);
}

// Records a non-fatal failure instead of aborting, so the test keeps running. A failed call or a
// result without a list yields an empty list, which later size checks then also flag.
template<typename T>
QList<T> listOf(const ResultEntity &result)
{
    EXPECT_TRUE(result.result) << result.failureText().toStdString();
    const auto list = result.dataAs<QList<T>>();
    EXPECT_TRUE(list.has_value()) << "a successful list operation carries a list";
    return list.value_or(QList<T>{});
}

// Passes only for a refused call with no data and an empty general message, where the slot named
// by slot equals text and the other three slots are absent. For example, slot "domain" requires
// domainMessage == text and application, database and infrastructure messages unset.
inline void expectRuleFailure(const ResultEntity &result, const char *slot, const QString &text)
{
    EXPECT_FALSE(result.result);
    EXPECT_FALSE(result.data.has_value());
    EXPECT_TRUE(result.message.isEmpty());
    // Pointers to the four optional slots, kept in the same order as names below so index i names
    // slots[i].
    const std::optional<QString> *slots[] = {&result.domainMessage, &result.applicationMessage,
                                             &result.databaseMessage, &result.infrastructureMessage};
    const char *names[] = {"domain", "application", "database", "infrastructure"};
    // Walks the four slot and name pairs in step; the bound must match both arrays' length.
    for (int i = 0; i < 4; ++i) {
        // Compared as std::string because slot is a C string; comparing the raw pointers would
        // test addresses, not text.
        if (std::string(names[i]) == slot)
            EXPECT_EQ(slots[i]->value_or(QStringLiteral("<absent>")), text) << slot;
        else
            EXPECT_FALSE(slots[i]->has_value()) << names[i] << " slot is set: " << slots[i]->value_or(QString()).toStdString();
    }
}

// The blank texts every name and title rule must refuse: ASCII blanks and
// the Unicode space separators and line breaks.
inline const QList<QString> &blankTexts()
{
    // Built once on first call and returned by reference; the null QString is included so a
    // missing text is refused like a blank one.
    static const QList<QString> texts{
        QString(),
        QStringLiteral(" \t\n"),
        QStringLiteral("\r\n"),
        QString(QChar(0x00A0)),                                  // no-break space
        QString(QChar(0x2003)) + QChar(0x3000),                  // em space, ideographic space
        QString(QChar(0x2028)) + QChar(0x2029) + QChar(0x0085),  // line and paragraph separators, NEL
    };
    return texts;
}

// Members are initialised in declaration order, so backend must stay first: every application
// below copies its repository pointers at construction. googletest creates a fresh fixture for
// each test, so each test starts from a newly constructed Backend.
template<typename Backend>
class TaskUseCaseContract : public testing::Test
{
protected:
    Backend backend;
    // The project use cases also get the task list repository; the deletion tests show they read a
    // project's lists before deleting it.
    ProjectsApplication projects{backend.projectRepository, backend.taskListRepository};
    // Task list use cases get the project repository for the parent check and the task repository
    // to delete a list's tasks first.
    TaskListsApplication taskLists{backend.taskListRepository, backend.projectRepository, backend.taskRepository};
    // Task use cases get the task list repository for the parent list check.
    TasksApplication tasks{backend.taskRepository, backend.taskListRepository};
    DailyTasksApplication dailyTasks{backend.dailyTaskRepository};
    BitacoraApplication bitacora{backend.bitacoraRepository};

    QUuid user() const { return backend.userId; }

    // Returns the stored copy so prjId is the one the storage assigned; a failed create is
    // recorded and the sent entity comes back instead.
    ProjectEntity addProject(const QString &name = QStringLiteral("Home"))
    {
        const ProjectEntity sent{.prjUserId = user(), .prjName = name, .prjDescription = QStringLiteral("d")};
        const auto created = projects.newProject(sent);
        EXPECT_TRUE(created.result) << created.failureText().toStdString();
        return storedRecord(created, sent);
    }

    // talDescription is left empty; isDefault is stored as given, so several lists of a project
    // can start out as default.
    TaskListEntity addList(const ProjectEntity &project, bool isDefault = false, const QString &name = QStringLiteral("List"))
    {
        const TaskListEntity sent{.prjId = project.prjId, .talName = name, .talDescription = {}, .talIsDefault = isDefault};
        const auto created = taskLists.newTaskList(sent);
        EXPECT_TRUE(created.result) << created.failureText().toStdString();
        return storedRecord(created, sent);
    }

    // The task's project is copied from the list, so tasks made here always agree with their list.
    TaskEntity addTask(const TaskListEntity &list, const QString &title = QStringLiteral("Task"))
    {
        const TaskEntity sent{.prjId = list.prjId, .talId = list.talId, .tasTitle = title};
        const auto created = tasks.newTask(sent);
        EXPECT_TRUE(created.result) << created.failureText().toStdString();
        return storedRecord(created, sent);
    }

    // Both readers go through listOf, so a failed read both fails the test and returns an empty
    // list.
    QList<TaskListEntity> listsOf(const ProjectEntity &project) { return listOf<TaskListEntity>(taskLists.getAllTaskListsByPrjId(project.prjId)); }
    QList<TaskEntity> tasksOf(const TaskListEntity &list) { return listOf<TaskEntity>(tasks.getAllTasksByTalId(list.talId)); }

    // Matches on talId, not on the name, by scanning the project's lists; nullopt means the list
    // is gone, which the deletion tests rely on.
    std::optional<TaskListEntity> listNamed(const ProjectEntity &project, const QUuid &talId)
    {
        for (const auto &list : listsOf(project)) {
            if (list.talId == talId)
                return list;
        }
        return std::nullopt;
    }
};

// Declares the value-parameterised typed suite; every TYPED_TEST_P below must also be named in the
// registration at the end.
TYPED_TEST_SUITE_P(TaskUseCaseContract);

// Every blank text is refused with the domain message and nothing is stored; a name with
// surrounding spaces is kept verbatim and owned by the acting user.
TYPED_TEST_P(TaskUseCaseContract, NewProjectRefusesBlankNamesAndStoresTheNameUntrimmed)
{
    for (const auto &blank : blankTexts()) {
        // Tags any failure with the blank text being tried, since the loop runs six cases through
        // the same assertion.
        SCOPED_TRACE(blank.toStdString());
        expectRuleFailure(this->projects.newProject({.prjUserId = this->user(), .prjName = blank}), "domain",
                          QStringLiteral("The project name cannot be empty"));
    }
    // Checked after the loop, so one empty list proves that none of the six refusals wrote
    // anything.
    EXPECT_TRUE(listOf<ProjectEntity>(this->projects.getAllProjects(this->user())).isEmpty()) << "nothing stored";

    const auto project = this->addProject(QStringLiteral("  Word  "));
    // The template keyword is needed because this->projects depends on the Backend parameter,
    // making dataAs a dependent member template.
    const auto stored = this->projects.getProject(project.prjId).template dataAs<ProjectEntity>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->prjName, QStringLiteral("  Word  "));
    EXPECT_EQ(stored->prjUserId, this->user());
}

// The order is fixed: a blank name is refused before the existence check, and existence before
// ownership, each with its own slot.
TYPED_TEST_P(TaskUseCaseContract, UpdateProjectChecksNameThenExistenceThenOwner)
{
    const auto project = this->addProject(QStringLiteral("Before"));
    const QUuid stranger = QUuid::createUuid();

    // The name comes first, even for a project that does not exist.
    expectRuleFailure(this->projects.updateProject({.prjUserId = this->user(), .prjName = QStringLiteral(" ")}), "domain",
                      QStringLiteral("The project name cannot be empty"));
    // The entity has no prjId, so the lookup finds nothing and the application slot reports the
    // missing project.
    expectRuleFailure(this->projects.updateProject({.prjUserId = this->user(), .prjName = QStringLiteral("X")}), "application",
                      QStringLiteral("The project does not exist"));

    // Same identifier, different owner: the ownership rule refuses it, and the stored name must
    // still read Before.
    auto moved = project;
    moved.prjUserId = stranger;
    moved.prjName = QStringLiteral("Stolen");
    expectRuleFailure(this->projects.updateProject(moved), "domain",
                      QStringLiteral("This project does not belong to the given user"));
    EXPECT_EQ(this->projects.getProject(project.prjId).template dataAs<ProjectEntity>()->prjName, QStringLiteral("Before"));

    auto renamed = project;
    renamed.prjName = QStringLiteral("After");
    // Shows that an update writes prjShowEveryDay as well as the name.
    renamed.prjShowEveryDay = true;
    ASSERT_TRUE(this->projects.updateProject(renamed).result);
    const auto stored = this->projects.getProject(project.prjId).template dataAs<ProjectEntity>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->prjName, QStringLiteral("After"));
    EXPECT_TRUE(stored->prjShowEveryDay);
}

// Unknown project fails in the application slot, wrong owner in the domain slot, and a project
// with a list is refused until the list is deleted.
TYPED_TEST_P(TaskUseCaseContract, DeleteProjectNeedsOwnerAndNoRemainingLists)
{
    const auto project = this->addProject();
    expectRuleFailure(this->projects.deleteProject(QUuid::createUuid(), this->user()), "application",
                      QStringLiteral("The project does not exist"));
    expectRuleFailure(this->projects.deleteProject(project.prjId, QUuid::createUuid()), "domain",
                      QStringLiteral("This project does not belong to the given user"));

    const auto list = this->addList(project);
    expectRuleFailure(this->projects.deleteProject(project.prjId, this->user()), "domain",
                      QStringLiteral("The project still has task lists"));
    // After the refusal both the project and its single list are still readable.
    EXPECT_TRUE(this->projects.getProject(project.prjId).result);
    EXPECT_EQ(this->listsOf(project).size(), 1);

    // Deleting the list first frees the project; afterwards getProject fails and the user has no
    // projects.
    ASSERT_TRUE(this->taskLists.deleteTaskList(list.talId).result);
    ASSERT_TRUE(this->projects.deleteProject(project.prjId, this->user()).result);
    EXPECT_FALSE(this->projects.getProject(project.prjId).result);
    EXPECT_TRUE(listOf<ProjectEntity>(this->projects.getAllProjects(this->user())).isEmpty());
}

// With the lists' getAll failing, the deletion is refused with the look-up's infrastructure
// message instead of treating the project as empty.
TYPED_TEST_P(TaskUseCaseContract, DeleteProjectIsRefusedWhenItsListsCannotBeRead)
{
    const auto project = this->addProject();
    this->addList(project);
    auto faultyLists = std::make_shared<FaultyTaskListRepository>(this->backend.taskListRepository);
    faultyLists->failGetAll = true;
    // A second application over the wrapper; this->projects still reads the real repository, which
    // is how the test sees the project survive.
    const ProjectsApplication withFaultyLists{this->backend.projectRepository, faultyLists};

    const auto refused = withFaultyLists.deleteProject(project.prjId, this->user());
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.infrastructureMessage, QStringLiteral("injected failure")) << "the look-up's own failure";
    EXPECT_TRUE(this->projects.getProject(project.prjId).result) << "the project and its lists stay together";
}

// The blank name is refused even under an unknown parent, and a parent whose look-up fails is
// reported as missing in the domain slot.
TYPED_TEST_P(TaskUseCaseContract, NewTaskListChecksNameThenParent)
{
    expectRuleFailure(this->taskLists.newTaskList({.prjId = QUuid::createUuid(), .talName = QStringLiteral("\t")}), "domain",
                      QStringLiteral("The task list name cannot be empty"));
    const auto missingParent = QUuid::createUuid();
    expectRuleFailure(this->taskLists.newTaskList({.prjId = missingParent, .talName = QStringLiteral("L")}), "domain",
                      QStringLiteral("The parent project does not exist"));
    // The refused list under the missing parent left nothing stored.
    EXPECT_TRUE(listOf<TaskListEntity>(this->taskLists.getAllTaskListsByPrjId(missingParent)).isEmpty());

    const auto project = this->addProject();
    auto faultyProjects = std::make_shared<FaultyProjectRepository>(this->backend.projectRepository);
    faultyProjects->failGetOne = true;
    const TaskListsApplication withFaultyProjects{this->backend.taskListRepository, faultyProjects, this->backend.taskRepository};
    // failGetOne makes the project look-up fail, which must give the same domain message as an
    // absent parent, not an infrastructure one.
    expectRuleFailure(withFaultyProjects.newTaskList({.prjId = project.prjId, .talName = QStringLiteral("L")}), "domain",
                      QStringLiteral("The parent project does not exist"));

    // Only the refusal is checked here, for each of the six blank texts.
    for (const auto &blank : blankTexts())
        EXPECT_FALSE(this->taskLists.newTaskList({.prjId = project.prjId, .talName = blank}).result);
    const auto list = this->addList(project, true, QStringLiteral(" Groceries "));
    const auto stored = this->listNamed(project, list.talId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->talName, QStringLiteral(" Groceries "));
    EXPECT_TRUE(stored->talIsDefault) << "the flag as the caller set it";

    auto renamed = *stored;
    // A lone paragraph separator counts as blank on edit too, and is refused before the valid
    // rename.
    renamed.talName = QString(QChar(0x2029));
    expectRuleFailure(this->taskLists.editTaskList(renamed), "domain", QStringLiteral("The task list name cannot be empty"));
    renamed.talName = QStringLiteral("Shopping");
    ASSERT_TRUE(this->taskLists.editTaskList(renamed).result);
    EXPECT_EQ(this->listNamed(project, list.talId)->talName, QStringLiteral("Shopping"));
}

// A list's tasks are deleted one by one before the list itself, and the first failed task deletion
// stops the whole operation.
TYPED_TEST_P(TaskUseCaseContract, DeleteTaskListDeletesItsTasksFirstAndStopsAtTheFirstFailure)
{
    const auto project = this->addProject();
    const auto empty = this->addList(project, false, QStringLiteral("Empty"));
    const auto full = this->addList(project, false, QStringLiteral("Full"));
    for (const char *title : {"one", "two", "three"})
        this->addTask(full, QString::fromLatin1(title));

    auto faultyTasks = std::make_shared<FaultyTaskRepository>(this->backend.taskRepository);
    // The wrapper around the task repository counts deletions and can fail a chosen one.
    const TaskListsApplication counted{this->backend.taskListRepository, this->backend.projectRepository, faultyTasks};
    ASSERT_TRUE(counted.deleteTaskList(empty.talId).result);
    // An empty list needs no task deletions, so the counter stays at zero.
    EXPECT_EQ(faultyTasks->deletions, 0) << "a list without tasks deletes only itself";
    EXPECT_FALSE(this->listNamed(project, empty.talId));

    // The second task deletion fails: of three tasks the first is gone, the remaining two and the
    // list stay, and the infrastructure slot carries the injected text.
    faultyTasks->failDeletionNumber = 2;
    const auto failed = counted.deleteTaskList(full.talId);
    EXPECT_FALSE(failed.result);
    EXPECT_EQ(failed.infrastructureMessage, QStringLiteral("injected failure"));
    QList<QUuid> left;
    for (const auto &task : this->tasksOf(full))
        left << task.tasId;
    // Tasks are deleted in the order the store lists them; whichever came
    // first is gone, the other two and the list stay.
    EXPECT_EQ(left.size(), 2);
    EXPECT_TRUE(this->listNamed(project, full.talId));

    // With the numbered failure set to 0 and getAll failing, the call is refused before any task
    // is touched, so the count stays at two.
    faultyTasks->failDeletionNumber = 0;
    faultyTasks->failGetAll = true;
    const auto refused = counted.deleteTaskList(full.talId);
    EXPECT_FALSE(refused.result);
    EXPECT_EQ(refused.infrastructureMessage, QStringLiteral("injected failure"));
    EXPECT_TRUE(this->listNamed(project, full.talId)) << "a list whose tasks cannot be read is kept";
    EXPECT_EQ(this->tasksOf(full).size(), 2);

    // The fixture's own application, over the real repository, removes the last two tasks and then
    // the list.
    ASSERT_TRUE(this->taskLists.deleteTaskList(full.talId).result);
    EXPECT_TRUE(this->listsOf(project).isEmpty());
    EXPECT_TRUE(this->tasksOf(full).isEmpty());
}

// A and B both start as default because addList stores the flag as given; the test checks the
// update count and the write order.
TYPED_TEST_P(TaskUseCaseContract, SetDefaultTaskListLeavesExactlyTheChosenListAsDefault)
{
    const auto project = this->addProject();
    const auto a = this->addList(project, true, QStringLiteral("A"));
    const auto b = this->addList(project, true, QStringLiteral("B"));
    const auto c = this->addList(project, false, QStringLiteral("C"));
    const auto other = this->addList(this->addProject(QStringLiteral("Other")), false);

    // The wrapper counts updates and can fail a read or the update of chosen lists, while still
    // writing through to the real repository.
    auto counting = std::make_shared<FaultyTaskListRepository>(this->backend.taskListRepository);
    const TaskListsApplication app{counting, this->backend.projectRepository, this->backend.taskRepository};
    // Names of the project's default lists, sorted so comparisons do not depend on the order the
    // store lists them.
    const auto defaults = [&] {
        QList<QString> names;
        for (const auto &list : this->listsOf(project)) {
            if (list.talIsDefault)
                names << list.talName;
        }
        std::sort(names.begin(), names.end());
        return names;
    };

    // Choosing C takes three updates: C is set, then A and B are cleared. Success carries no data.
    const auto chosen = app.setDefaultTaskList(c.talId, project.prjId);
    ASSERT_TRUE(chosen.result) << chosen.failureText().toStdString();
    EXPECT_FALSE(chosen.data.has_value());
    EXPECT_EQ(defaults(), QList<QString>{QStringLiteral("C")});
    EXPECT_EQ(counting->updates, 3) << "set C, clear A, clear B";

    counting->updates = 0;
    // C is already the only default, so the second call writes nothing: zero updates.
    ASSERT_TRUE(app.setDefaultTaskList(c.talId, project.prjId).result);
    EXPECT_EQ(counting->updates, 0) << "the only default already";

    // A list of another project and an unknown project id both give the same not-exist message,
    // and C stays the sole default.
    expectRuleFailure(app.setDefaultTaskList(other.talId, project.prjId), "application",
                      QStringLiteral("The task list does not exist"));
    expectRuleFailure(app.setDefaultTaskList(c.talId, QUuid::createUuid()), "application",
                      QStringLiteral("The task list does not exist"));
    EXPECT_EQ(defaults(), QList<QString>{QStringLiteral("C")});

    // A failed read of the project's lists is reported in the application slot with its own text,
    // unlike the deletion cases, which pass the infrastructure message on.
    counting->failGetAll = true;
    expectRuleFailure(app.setDefaultTaskList(c.talId, project.prjId), "application",
                      QStringLiteral("Could not load the project's task lists"));
    counting->failGetAll = false;

    // The chosen list cannot be written: the old default stays.
    counting->failUpdateOf = {a.talId};
    // A's update fails first, so nothing is cleared and C remains the only default; the chosen
    // list is written before any other is cleared.
    const auto setFailed = app.setDefaultTaskList(a.talId, project.prjId);
    EXPECT_FALSE(setFailed.result);
    EXPECT_EQ(setFailed.infrastructureMessage, QStringLiteral("injected failure"));
    EXPECT_EQ(defaults(), QList<QString>{QStringLiteral("C")}) << "never left without a default";

    // The old default cannot be cleared: reported, and the chosen one is set.
    counting->failUpdateOf = {c.talId};
    // B is written, then clearing C fails: the call reports failure, yet both B and C are left
    // default.
    const auto clearFailed = app.setDefaultTaskList(b.talId, project.prjId);
    EXPECT_FALSE(clearFailed.result);
    EXPECT_EQ(clearFailed.infrastructureMessage, QStringLiteral("injected failure"));
    EXPECT_EQ(defaults(), (QList<QString>{QStringLiteral("B"), QStringLiteral("C")}));
}

// A blank title is refused before the parent check, and a failing list look-up counts as a missing
// parent in the domain slot.
TYPED_TEST_P(TaskUseCaseContract, NewTaskChecksTitleThenParentList)
{
    const auto project = this->addProject();
    const auto list = this->addList(project);
    for (const auto &blank : blankTexts()) {
        expectRuleFailure(this->tasks.newTask({.prjId = project.prjId, .talId = list.talId, .tasTitle = blank}), "domain",
                          QStringLiteral("The task title cannot be empty"));
    }
    expectRuleFailure(this->tasks.newTask({.prjId = project.prjId, .talId = QUuid::createUuid(), .tasTitle = QStringLiteral("T")}),
                      "domain", QStringLiteral("The parent task list does not exist"));

    auto faultyLists = std::make_shared<FaultyTaskListRepository>(this->backend.taskListRepository);
    faultyLists->failGetOne = true;
    const TasksApplication withFaultyLists{this->backend.taskRepository, faultyLists};
    expectRuleFailure(withFaultyLists.newTask({.prjId = project.prjId, .talId = list.talId, .tasTitle = QStringLiteral("T")}),
                      "domain", QStringLiteral("The parent task list does not exist"));
    EXPECT_TRUE(this->tasksOf(list).isEmpty()) << "nothing stored by refused tasks";

    // The task's project is the caller's and is not compared with the list's.
    const TaskEntity elsewhere{.prjId = QUuid::createUuid(), .talId = list.talId, .tasTitle = QStringLiteral(" padded ")};
    ASSERT_TRUE(this->tasks.newTask(elsewhere).result);
    const auto stored = this->tasksOf(list);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].tasTitle, QStringLiteral(" padded "));
    // A new task starts open, with no due date and no tag.
    EXPECT_FALSE(stored[0].tasIsDone);
    EXPECT_FALSE(stored[0].tasDueDate);
    EXPECT_FALSE(stored[0].tasEisenhowerTag);
}

TYPED_TEST_P(TaskUseCaseContract, EditCloseOpenAndDueDatesOfATask)
{
    const auto list = this->addList(this->addProject());
    const auto task = this->addTask(list, QStringLiteral("Write"));

    auto blankTagged = task;
    blankTagged.tasTitle = QStringLiteral("  ");
    blankTagged.tasEisenhowerTag = EisenhowerTagEnum::planning;
    // A blank title refuses the whole edit, so the tag sent with it is not stored either.
    expectRuleFailure(this->tasks.editTask(blankTagged), "domain", QStringLiteral("The task title cannot be empty"));
    EXPECT_FALSE(this->tasksOf(list).at(0).tasEisenhowerTag);

    const QDateTime due = QDateTime(QDate(2026, 5, 10), QTime(9, 30), Qt::UTC);
    auto edited = task;
    edited.tasTitle = QStringLiteral("Write more");
    // An accepted edit stores title, tag and due date together.
    edited.tasEisenhowerTag = EisenhowerTagEnum::delete_;
    edited.tasDueDate = due;
    ASSERT_TRUE(this->tasks.editTask(edited).result);
    auto stored = this->tasksOf(list).at(0);
    EXPECT_EQ(stored.tasTitle, QStringLiteral("Write more"));
    EXPECT_EQ(stored.tasEisenhowerTag, EisenhowerTagEnum::delete_);
    EXPECT_EQ(stored.tasDueDate, due);

    ASSERT_TRUE(this->tasks.closeTask(task.tasId).result);
    // Closing is repeatable: a second close of a done task still succeeds.
    ASSERT_TRUE(this->tasks.closeTask(task.tasId).result) << "closing a done task succeeds";
    stored = this->tasksOf(list).at(0);
    EXPECT_TRUE(stored.tasIsDone);
    EXPECT_EQ(stored.tasDueDate, due) << "ticking keeps the due date";
    EXPECT_EQ(stored.tasEisenhowerTag, EisenhowerTagEnum::delete_);

    // Clearing the due date leaves the done flag as it was, and opening after a new date leaves
    // that date in place.
    ASSERT_TRUE(this->tasks.clearTaskDueDate(task.tasId).result);
    stored = this->tasksOf(list).at(0);
    EXPECT_FALSE(stored.tasDueDate);
    EXPECT_TRUE(stored.tasIsDone) << "clearing the date keeps the flag";

    ASSERT_TRUE(this->tasks.setTaskDueDate(task.tasId, due.addDays(1)).result);
    ASSERT_TRUE(this->tasks.openTask(task.tasId).result);
    stored = this->tasksOf(list).at(0);
    EXPECT_FALSE(stored.tasIsDone);
    EXPECT_EQ(stored.tasDueDate, due.addDays(1));

    const QUuid unknown = QUuid::createUuid();
    // Each of the four calls on an unknown id fails without data, and none of them creates a task.
    for (const auto &outcome : {this->tasks.closeTask(unknown), this->tasks.openTask(unknown),
                                this->tasks.clearTaskDueDate(unknown), this->tasks.deleteTask(unknown)}) {
        EXPECT_FALSE(outcome.result);
        EXPECT_FALSE(outcome.data.has_value());
    }
    EXPECT_EQ(this->tasksOf(list).size(), 1) << "nothing created for an unknown id";
}

TYPED_TEST_P(TaskUseCaseContract, DeleteCompletedTasksTouchesOnlyTheDoneTasksOfThatList)
{
    const auto project = this->addProject();
    const auto list = this->addList(project, false, QStringLiteral("Mine"));
    const auto neighbour = this->addList(project, false, QStringLiteral("Neighbour"));
    // A list with no done tasks still reports success.
    ASSERT_TRUE(this->tasks.deleteCompletedTasks(list.talId).result) << "no done tasks is a success";

    const auto open = this->addTask(list, QStringLiteral("open"));
    const auto done = this->addTask(list, QStringLiteral("done"));
    const auto neighbourDone = this->addTask(neighbour, QStringLiteral("neighbour done"));
    ASSERT_TRUE(this->tasks.closeTask(done.tasId).result);
    ASSERT_TRUE(this->tasks.closeTask(neighbourDone.tasId).result);

    // Only the done task of this list goes; the done task in the neighbouring list stays.
    ASSERT_TRUE(this->tasks.deleteCompletedTasks(list.talId).result);
    const auto left = this->tasksOf(list);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].tasId, open.tasId);
    EXPECT_EQ(this->tasksOf(neighbour).size(), 1);

    ASSERT_TRUE(this->tasks.deleteTask(open.tasId).result);
    // The second deletion of the same id fails, since the task is gone.
    EXPECT_FALSE(this->tasks.deleteTask(open.tasId).result) << "deleting twice fails the second time";
}

TYPED_TEST_P(TaskUseCaseContract, DailyTasksNeedATitleButTickingAppliesNoRule)
{
    // A day at midnight UTC; the daily list is read per user and day, so the next day comes back
    // empty.
    const QDateTime day(QDate(2026, 5, 10), QTime(0, 0), Qt::UTC);
    for (const auto &blank : blankTexts()) {
        expectRuleFailure(this->dailyTasks.newDailyTask({.dtaUserId = this->user(), .dtaDate = day, .dtaTitle = blank}), "domain",
                          QStringLiteral("The daily task title cannot be empty"));
    }
    EXPECT_TRUE(listOf<DailyTaskEntity>(this->dailyTasks.getAllDailyTasks(this->user(), day)).isEmpty());

    const DailyTaskEntity sent{.dtaUserId = this->user(), .dtaDate = day, .dtaTitle = QStringLiteral(" Stretch ")};
    // Uses the stored copy so dtaId is the storage's identifier for the later calls.
    const auto item = storedRecord(this->dailyTasks.newDailyTask(sent), sent);
    auto blank = item;
    blank.dtaTitle = QStringLiteral("\n");
    expectRuleFailure(this->dailyTasks.editDailyTask(blank), "domain", QStringLiteral("The daily task title cannot be empty"));
    // Closing applies no title rule and keeps the title as stored, since the blank edit above was
    // refused.
    const auto closed = this->dailyTasks.closeDailyTask(item.dtaId);
    ASSERT_TRUE(closed.result) << closed.failureText().toStdString();

    auto listed = listOf<DailyTaskEntity>(this->dailyTasks.getAllDailyTasks(this->user(), day));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].dtaTitle, QStringLiteral(" Stretch "));
    EXPECT_TRUE(listed[0].dtaIsDone);
    EXPECT_EQ(listed[0].dtaDate, day);
    EXPECT_TRUE(listOf<DailyTaskEntity>(this->dailyTasks.getAllDailyTasks(this->user(), day.addDays(1))).isEmpty());

    auto retitled = listed[0];
    retitled.dtaTitle = QStringLiteral("Stretch twice");
    ASSERT_TRUE(this->dailyTasks.editDailyTask(retitled).result);
    // An accepted retitle, then opening clears the done flag without touching the new title.
    ASSERT_TRUE(this->dailyTasks.openDailyTask(item.dtaId).result);
    listed = listOf<DailyTaskEntity>(this->dailyTasks.getAllDailyTasks(this->user(), day));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].dtaTitle, QStringLiteral("Stretch twice"));
    EXPECT_FALSE(listed[0].dtaIsDone);

    ASSERT_TRUE(this->dailyTasks.deleteDailyTask(item.dtaId).result);
    EXPECT_FALSE(this->dailyTasks.deleteDailyTask(item.dtaId).result);
    // After deletion both a second delete and a close of the same id fail.
    EXPECT_FALSE(this->dailyTasks.closeDailyTask(item.dtaId).result);
}

TYPED_TEST_P(TaskUseCaseContract, LogbookEntriesChangeOnlyForTheirOwner)
{
    const auto home = this->addProject(QStringLiteral("Home"));
    const auto work = this->addProject(QStringLiteral("Work"));
    const QDateTime day(QDate(2026, 5, 10), QTime(0, 0), Qt::UTC);

    // Empty content is accepted; entries have no content rule.
    const BitacoraEntryEntity sent{.bteUserId = this->user(), .prjId = home.prjId, .bteDate = day, .bteContent = QString()};
    const auto created = this->bitacora.newEntry(sent);
    ASSERT_TRUE(created.result) << "empty content is accepted";
    const auto entry = storedRecord(created, sent);
    // A second entry under another project lets the filter by project be checked below.
    const BitacoraEntryEntity workSent{.bteUserId = this->user(), .prjId = work.prjId, .bteDate = day, .bteContent = QStringLiteral("w")};
    ASSERT_TRUE(this->bitacora.newEntry(workSent).result);

    auto stolen = entry;
    stolen.bteUserId = QUuid::createUuid();
    stolen.bteContent = QStringLiteral("stolen");
    // A different owner on update is refused in the domain slot, and the stored content stays
    // empty.
    expectRuleFailure(this->bitacora.updateEntry(stolen), "domain",
                      QStringLiteral("This bitacora entry does not belong to the given user"));
    EXPECT_EQ(this->bitacora.getEntry(entry.bteId).template dataAs<BitacoraEntryEntity>()->bteContent, QString());

    auto written = entry;
    written.bteContent = QStringLiteral("Met the plumber");
    ASSERT_TRUE(this->bitacora.updateEntry(written).result);
    EXPECT_EQ(this->bitacora.getEntry(entry.bteId).template dataAs<BitacoraEntryEntity>()->bteContent,
              QStringLiteral("Met the plumber"));

    // Passing no project returns all of the user's entries, here the two created above.
    EXPECT_EQ(listOf<BitacoraEntryEntity>(this->bitacora.getAllEntries(this->user(), std::nullopt)).size(), 2);
    const auto homeOnly = listOf<BitacoraEntryEntity>(this->bitacora.getAllEntries(this->user(), home.prjId));
    ASSERT_EQ(homeOnly.size(), 1);
    EXPECT_EQ(homeOnly[0].bteId, entry.bteId);

    // Unknown entry fails in the application slot, wrong owner in the domain slot, and only the
    // owner's deletion succeeds.
    expectRuleFailure(this->bitacora.deleteEntry(QUuid::createUuid(), this->user()), "application",
                      QStringLiteral("The bitacora entry does not exist"));
    expectRuleFailure(this->bitacora.deleteEntry(entry.bteId, QUuid::createUuid()), "domain",
                      QStringLiteral("This bitacora entry does not belong to the given user"));
    ASSERT_TRUE(this->bitacora.deleteEntry(entry.bteId, this->user()).result);
    EXPECT_FALSE(this->bitacora.getEntry(entry.bteId).result);
}

// Lists every test defined above; googletest reports any defined test left out of this
// registration.
REGISTER_TYPED_TEST_SUITE_P(TaskUseCaseContract, NewProjectRefusesBlankNamesAndStoresTheNameUntrimmed,
                            UpdateProjectChecksNameThenExistenceThenOwner, DeleteProjectNeedsOwnerAndNoRemainingLists,
                            DeleteProjectIsRefusedWhenItsListsCannotBeRead, NewTaskListChecksNameThenParent,
                            DeleteTaskListDeletesItsTasksFirstAndStopsAtTheFirstFailure,
                            SetDefaultTaskListLeavesExactlyTheChosenListAsDefault, NewTaskChecksTitleThenParentList,
                            EditCloseOpenAndDueDatesOfATask, DeleteCompletedTasksTouchesOnlyTheDoneTasksOfThatList,
                            DailyTasksNeedATitleButTickingAppliesNoRule, LogbookEntriesChangeOnlyForTheirOwner);

} // namespace tollis::tasks::test
