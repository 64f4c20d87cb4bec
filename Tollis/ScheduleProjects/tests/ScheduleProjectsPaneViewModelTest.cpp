// The schedule's projects pane over the real local stores, the real user
// store and keyring, and real calendar folders for holidays; the zone is
// UTC and the calendar's locale pinned per case.
#include "ScheduleProjectsPaneViewModel.h"
#include "ScheduleProjectsTestSupport.h"

#include "CalendarFixtures.h"

#include <Notifications/NotificationCenter.h>
#include <QtPrinting.h>
#include <TestEnvironment.h>
#include <UserDatabase.h>

#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

using namespace tollis::app;
using tollis::login::UserDatabase;
using tollis::login::UserEntity;
using tollis::platform::NotificationCenter;
using tollis::tasks::DailyTaskEntity;
using tollis::tasks::ProjectEntity;
using tollis::tasks::TaskEntity;
using tollis::tasks::TaskListEntity;
using tollis::test::waitUntil;

namespace {

// Fixed moments in UTC, the zone of every pane's calendar here; 14 December 2026 is a Monday, so
// the 16th, 18th and 19th fall on Wednesday, Friday and Saturday.
const QDateTime monday(QDate(2026, 12, 14), QTime(15, 30), QTimeZone::utc());
const QDateTime wednesday(QDate(2026, 12, 16), QTime(9, 0), QTimeZone::utc());
const QDateTime friday(QDate(2026, 12, 18), QTime(9, 0), QTimeZone::utc());
const QDateTime saturday(QDate(2026, 12, 19), QTime(11, 0), QTimeZone::utc());

// The braceless uppercase text the user store's ids are written in, used for the Google user and
// the toggle by id below.
QString uuidTextOf(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

class ScheduleProjectsPaneTest : public testing::Test
{
protected:
    ScheduleProjectsPaneTest()
    {
        // At least four workers: the gated tests below park one read on a gate while other reads
        // must still run.
        QThreadPool::globalInstance()->setMaxThreadCount(std::max(4, QThreadPool::globalInstance()->maxThreadCount()));
        user.usrFirstName = "Ana";
        // Ana is in the user store before each case, so every pane starts signed in as her.
        storeUser(user);
    }

    static void storeUser(const UserEntity &stored) { ASSERT_TRUE(UserDatabase().save(stored).result); }
    // Posts the account-change notice the pane reloads on; cases call it after changing the stored
    // user.
    static void accountChanged() { NotificationCenter::instance()->post(NotificationCenter::userAccountDidChange); }
    // Parsed from the stored user's id text; it is the owner the helpers below fall back to.
    QUuid userId() const { return QUuid::fromString(user.usrId); }

    TaskAccountWiring::Seams seams()
    {
        TaskAccountWiring::Seams seams = TaskAccountWiring::seams();
        // Not a usable address; the Google cases below end up with no client and so no use cases.
        seams.apiBaseURL = [] { return QStringLiteral("not an address"); };
        // Every account gets the same local stores' use cases, except a Google account without a
        // client, which gets an infrastructure failure instead.
        seams.makeApplications = [applications = backend.applications()](bool google, const std::optional<tollis::networking::APIClient> &client) {
            if (google && !client)
                return tollis::tasks::ResultEntity::infrastructureFailure("No hay conexión configurada para la cuenta de Google");
            return tollis::tasks::ResultEntity::success(applications);
        };
        return seams;
    }

    // A null owner means the signed-in user; the entity is returned as built, so its ids can be
    // used for the lists and tasks added under it.
    ProjectEntity addProject(const QString &name, bool everyDay = false, const QUuid &owner = {})
    {
        const ProjectEntity project{.prjUserId = owner.isNull() ? userId() : owner, .prjName = name, .prjShowEveryDay = everyDay};
        EXPECT_TRUE(backend.stores.projectRepository->new_(project).result);
        return project;
    }
    TaskListEntity addList(const ProjectEntity &project, const QString &name, bool isDefault = true)
    {
        const TaskListEntity list{.prjId = project.prjId, .talName = name, .talIsDefault = isDefault};
        EXPECT_TRUE(backend.stores.taskListRepository->new_(list).result);
        return list;
    }
    TaskEntity addTask(const TaskListEntity &list, const QString &title, bool done = false)
    {
        const TaskEntity task{.prjId = list.prjId, .talId = list.talId, .tasTitle = title, .tasIsDone = done};
        EXPECT_TRUE(backend.stores.taskRepository->new_(task).result);
        return task;
    }
    // Filed under the start of the given day, the form the controller stores, so the pane's day
    // lookups find it.
    DailyTaskEntity addDailyTask(const QDateTime &day, const QString &title, const QUuid &owner = {}, bool done = false)
    {
        const DailyTaskEntity task{.dtaUserId = owner.isNull() ? userId() : owner,
                                   .dtaDate = DailyTaskController::startOfDay(day),
                                   .dtaTitle = title,
                                   .dtaIsDone = done};
        EXPECT_TRUE(backend.stores.dailyTaskRepository->new_(task).result);
        return task;
    }

    // Not started yet; the calendar is UTC, and the locale decides which days are weekend.
    std::unique_ptr<ScheduleProjectsPaneViewModel> makePane(const QDateTime &day, const char *locale = "en_US")
    {
        auto pane = std::make_unique<ScheduleProjectsPaneViewModel>();
        pane->setCalendar(CalendarContext::make(QTimeZone::utc(), QLocale(locale)));
        pane->setSelectedDate(day);
        return pane;
    }
    // Started, loaded, and its first day job done.
    std::unique_ptr<ScheduleProjectsPaneViewModel> startedPane(const QDateTime &day, const char *locale = "en_US")
    {
        auto pane = makePane(day, locale);
        pane->start();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a helper that
        // returns a value.
        EXPECT_TRUE(waitUntil([&] { return !pane->isLoading() && pane->finishedDayJobs() == 1; }));
        return pane;
    }

    static QStringList names(const ScheduleProjectsPaneViewModel &pane)
    {
        QStringList shown;
        for (const ProjectWithDefaultListEntity &entry : pane.workspace())
            shown << entry.project.prjName;
        return shown;
    }
    // Names, in workspace order, of the entries whose id is in the pane's expanded set.
    static QStringList expandedNames(const ScheduleProjectsPaneViewModel &pane)
    {
        QStringList shown;
        for (const ProjectWithDefaultListEntity &entry : pane.workspace()) {
            if (pane.expandedProjectIds().contains(entry.id()))
                shown << entry.project.prjName;
        }
        return shown;
    }
    static QStringList dailyTitles(const ScheduleProjectsPaneViewModel &pane)
    {
        QStringList shown;
        for (const DailyTaskEntity &task : pane.dailyTasks())
            shown << task.dtaTitle;
        return shown;
    }

    test::LocalPaneBackend backend;
    UserEntity user;
    // Built after `backend`, whose use cases seams() captures; the override lasts as long as the
    // fixture.
    TaskAccountWiring::Override wiring{seams()};
};

} // namespace

TEST(ScheduleProjectsDisplayListTest, picksTheFirstDefaultElseTheOnlyListElseNone)
{
    const auto list = [](const char *name, bool isDefault) {
        return TaskListEntity{.talName = QString::fromUtf8(name), .talIsDefault = isDefault};
    };
    // The rule by rows: the first default list; without a default, the only list; otherwise none,
    // even when there are two lists.
    struct Row { const char *what; QList<TaskListEntity> lists; QString expected; } const rows[] = {
        {"no lists", {}, {}},
        {"one list, not default", {list("Only", false)}, "Only"},
        {"two lists, none default", {list("A", false), list("B", false)}, {}},
        {"the default among others", {list("A", false), list("B", true)}, "B"},
        {"two defaults: the first", {list("A", true), list("B", true)}, "A"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<TaskListEntity> picked = ScheduleProjectsPaneViewModel::resolveDisplayList(row.lists);
        // A missing pick compares as an empty name.
        EXPECT_EQ(picked ? picked->talName : QString(), row.expected);
    }
}

TEST(ScheduleProjectSectionHeaderTest, countsOpenTasksAndStrikesOnlyAFullyDoneList)
{
    const TaskListEntity list{.talName = "Inbox"};
    const auto tasksOf = [](std::initializer_list<bool> done) {
        QList<TaskEntity> tasks;
        for (const bool isDone : done)
            tasks.append({.tasTitle = "t", .tasIsDone = isDone});
        return tasks;
    };
    // An entry is {project, display list, tasks}. Pending counts open tasks; fully done needs at
    // least one task with all of them done, so an empty list is not struck through; the list name
    // shows only when there is a display list.
    struct Row { const char *what; ProjectWithDefaultListEntity entry; ScheduleProjectSectionHeader expected; } const rows[] = {
        {"a list without tasks", {{}, list, {}}, {.pendingCount = 0, .isFullyDone = false, .showsListName = true}},
        {"all done", {{}, list, tasksOf({true, true})}, {.pendingCount = 0, .isFullyDone = true, .showsListName = true}},
        {"one open among done", {{}, list, tasksOf({true, false, true})}, {.pendingCount = 1, .isFullyDone = false, .showsListName = true}},
        {"no display list", {{}, std::nullopt, {}}, {.pendingCount = 0, .isFullyDone = false, .showsListName = false}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ScheduleProjectSectionHeader::of(row.entry), row.expected);
    }
}

TEST(DailyTaskSectionModelTest, titleGroupsAndTheCompletedGroupClosingWhenMoreAreDone)
{
    DailyTaskSectionModel model;
    // Only the title and the done flag matter to the model.
    const auto task = [](const char *title, bool done) { return DailyTaskEntity{.dtaTitle = title, .dtaIsDone = done}; };
    const auto rowTitles = [&] {
        QStringList shown;
        for (const DailyTaskRow &row : model.rows())
            shown << (row.kind == DailyTaskRow::Kind::CompletedHeader ? QStringLiteral("[done]") : row.task.dtaTitle);
        return shown;
    };
    // The title is a translation key; zero tasks reads as plural.
    EXPECT_EQ(model.title(), "daily-task-title-plural") << "no task reads plural";
    EXPECT_TRUE(model.rows().isEmpty());

    const DailyTaskEntity a = task("a", false), b = task("b", true), c = task("c", false);
    model.setTasks({a});
    EXPECT_EQ(model.title(), "daily-task-title-singular");
    model.setTasks({a, b, c});
    EXPECT_EQ(model.title(), "daily-task-title-plural");
    // b is done and the completed group starts closed, so only the group's header follows the open
    // tasks.
    EXPECT_EQ(rowTitles(), (QStringList{"a", "c", "[done]"})) << "open tasks in order, then the closed group";
    EXPECT_EQ(model.completedCount(), 1);

    model.setCompletedExpanded(true);
    // Once opened, the group lists its done tasks after the header.
    EXPECT_EQ(rowTitles(), (QStringList{"a", "c", "[done]", "b"}));
    DailyTaskEntity cDone = c;
    cDone.dtaIsDone = true;
    // The done count goes from 1 to 2, which closes the group and hides b and c.
    model.setTasks({a, b, cDone});
    EXPECT_FALSE(model.isCompletedExpanded()) << "more done tasks close the group";
    EXPECT_EQ(rowTitles(), (QStringList{"a", "[done]"}));

    model.setCompletedExpanded(true);
    // The done count drops back to 1 and then stays at 1; neither change closes the open group.
    model.setTasks({a, b, c});
    EXPECT_TRUE(model.isCompletedExpanded()) << "fewer done tasks keep it open";
    model.setTasks({a, b, c});
    EXPECT_TRUE(model.isCompletedExpanded()) << "as many keep it open";
}

TEST_F(ScheduleProjectsPaneTest, loadsEachProjectsDisplayListAndTheDaysDailyTasks)
{
    const ProjectEntity website = addProject("Website");
    const TaskListEntity inbox = addList(website, "Inbox");
    addList(website, "Later", false);
    addTask(inbox, "Write copy");
    addTask(inbox, "Ship", true);
    const ProjectEntity chores = addProject("Chores");
    addList(chores, "One", false);
    addList(chores, "Two", false);
    // Owned by another user, so it must not show.
    addProject("Someone else's", false, QUuid::createUuid());
    addDailyTask(monday, "Stretch");
    // Tomorrow's task and another user's Monday task both stay out of Monday's list.
    addDailyTask(monday.addDays(1), "Tomorrow");
    addDailyTask(monday, "Another user's", QUuid::createUuid());

    auto pane = makePane(monday);
    // A pane reads as loading before start is called.
    EXPECT_TRUE(pane->isLoading());
    pane->start();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading() && pane->finishedDayJobs() == 1; }));
    EXPECT_TRUE(pane->hasApplications());
    EXPECT_EQ(pane->userId(), userId());
    EXPECT_EQ(names(*pane), (QStringList{"Website", "Chores"}));
    const ProjectWithDefaultListEntity &first = pane->workspace().at(0);
    ASSERT_TRUE(first.list);
    EXPECT_EQ(first.list->talName, "Inbox");
    // Both tasks of the display list, the done one included.
    EXPECT_EQ(first.tasks.size(), 2);
    EXPECT_FALSE(pane->workspace().at(1).list) << "two lists, none default";
    EXPECT_EQ(dailyTitles(*pane), QStringList{"Stretch"});
    EXPECT_EQ(pane->sections()->rowCount(), 2);
}

TEST_F(ScheduleProjectsPaneTest, aRestDayKeepsOnlyTheEveryDayProjectsOpen)
{
    // An all-day holiday on 16 December, the Wednesday; DTEND is exclusive, so the event covers
    // that day only.
    tollis::test::registerCalendarAccount();
    const QString holidays = tollis::test::makeCalendar("subscriptions/holidays", "US Holidays");
    tollis::test::writeEvent(holidays, "closing", "UID:closing\nSUMMARY:Company closing\nDTSTART;VALUE=DATE:20261216\nDTEND;VALUE=DATE:20261217");
    addProject("Daily");
    addProject("Every day", true);
    // If the locale counted Friday as a weekday, the ar_SA row would prove nothing.
    ASSERT_FALSE(QLocale("ar_SA").weekdays().contains(Qt::Friday)) << "a Friday–Saturday weekend";

    // On a rest day (a weekend in the row's locale, or a holiday) only every-day projects start
    // expanded; on a working day all projects do.
    struct Row { const char *what; QDateTime day; const char *locale; QStringList expanded; } const rows[] = {
        {"a Monday", monday, "en_US", {"Daily", "Every day"}},
        {"a Saturday", saturday, "en_US", {"Every day"}},
        {"a Friday where the weekend is Friday and Saturday", friday, "ar_SA", {"Every day"}},
        {"the same Friday in en_US", friday, "en_US", {"Daily", "Every day"}},
        {"a Wednesday with a holiday", wednesday, "en_US", {"Every day"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        auto pane = startedPane(row.day, row.locale);
        EXPECT_EQ(expandedNames(*pane), row.expanded);
        // Only the Wednesday is a holiday; weekends do not set the holiday flag.
        EXPECT_EQ(pane->isHolidaySelectedDate(), row.day == wednesday);
    }
}

TEST_F(ScheduleProjectsPaneTest, restDaysCollapseAndWorkingDaysReopenWhileNewProjectsFollowTheDay)
{
    addProject("Daily");
    addProject("Every day", true);
    auto pane = startedPane(monday);
    // The user collapses Every day on the Monday.
    pane->setProjectExpanded(pane->workspace().at(1).id(), false);
    EXPECT_EQ(expandedNames(*pane), QStringList{"Daily"});

    pane->setSelectedDate(saturday);
    ASSERT_TRUE(waitUntil([&] { return pane->finishedDayJobs() == 2; }));
    EXPECT_EQ(expandedNames(*pane), QStringList{"Every day"}) << "the user's choices give way to the rest day";
    // The user opens Daily on the Saturday.
    pane->setProjectExpanded(pane->workspace().at(0).id(), true);

    // Projects added meanwhile: on the rest day only the every-day one opens.
    addProject("New");
    addProject("New every day", true);
    // The reload keeps Daily open as the user left it on this day, opens the new every-day project
    // and leaves New closed.
    accountChanged();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading() && pane->workspace().size() == 4; }));
    EXPECT_EQ(expandedNames(*pane), (QStringList{"Daily", "Every day", "New every day"}));

    pane->setSelectedDate(monday);
    ASSERT_TRUE(waitUntil([&] { return pane->finishedDayJobs() == 3; }));
    // Back on a working day every project is expanded again, Every day included, though the user
    // closed it on Monday.
    EXPECT_EQ(expandedNames(*pane), (QStringList{"Daily", "Every day", "New", "New every day"}));
}

TEST_F(ScheduleProjectsPaneTest, theWorkspaceKeepsTheProjectsOrderWhateverFinishesFirst)
{
    QList<ProjectEntity> projects;
    for (const char *name : {"First", "Second", "Third", "Fourth"}) {
        projects << addProject(name);
        addTask(addList(projects.last(), "List"), name);
    }
    // Only the first project's list read is held, and closing the gate keeps it waiting.
    backend.lists->hold(projects[0].prjId);
    backend.lists->gate.close();
    auto pane = makePane(monday);
    pane->start();
    // The first project waits while the three others are read.
    ASSERT_TRUE(waitUntil([&] { return backend.lists->gate.waiting() == 1 && backend.lists->reads >= 3; }));
    backend.lists->gate.open();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading(); }));
    EXPECT_EQ(names(*pane), (QStringList{"First", "Second", "Third", "Fourth"}));
    // The first entry carries First's own task, so each result is matched to its project, not to
    // when it arrived.
    EXPECT_EQ(pane->workspace().at(0).tasks.at(0).tasTitle, "First");
}

TEST_F(ScheduleProjectsPaneTest, lateDailyTasksOfAnotherDayOrAnotherAccountAreDropped)
{
    addDailyTask(monday, "Monday task");
    addDailyTask(saturday, "Saturday task");
    auto pane = startedPane(monday);
    ASSERT_EQ(dailyTitles(*pane), QStringList{"Monday task"});

    // Saturday's read waits; Monday comes back and shows first.
    backend.daily->holdDay(DailyTaskController::startOfDay(saturday));
    backend.daily->readGate.close();
    pane->setSelectedDate(saturday);
    ASSERT_TRUE(waitUntil([&] { return backend.daily->readGate.waiting() == 1; }));
    // The user goes back to Monday before Saturday's answer comes.
    pane->setSelectedDate(monday);
    ASSERT_TRUE(waitUntil([&] { return pane->finishedDayJobs() == 2; }));
    backend.daily->readGate.open();
    // Waits until Saturday's answer has come back and been handled, so the check below would see
    // any effect it had.
    ASSERT_TRUE(tollis::test::waitUntilWorkersIdle());
    EXPECT_EQ(dailyTitles(*pane), QStringList{"Monday task"}) << "Saturday's late answer is dropped";

    // A read for the previous account that ends after the switch.
    backend.daily->holdDay(DailyTaskController::startOfDay(monday));
    backend.daily->readGate.close();
    // A refresh of Ana's Monday, held at the gate.
    QCoro::Task<> stale = pane->refreshDailyTasks();
    ASSERT_TRUE(waitUntil([&] { return backend.daily->readGate.waiting() == 1; }));
    UserEntity other;
    other.usrFirstName = "Bea";
    storeUser(other);
    // Bea becomes the stored user and owns a Monday task before the held read is let go.
    addDailyTask(monday, "Bea's task", QUuid::fromString(other.usrId));
    backend.daily->readGate.open();
    accountChanged();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading() && pane->userId() == QUuid::fromString(other.usrId); }));
    // The stale read, finishing late, must not replace Bea's tasks with Ana's.
    QCoro::waitFor(std::move(stale));
    EXPECT_EQ(dailyTitles(*pane), QStringList{"Bea's task"});
}

TEST_F(ScheduleProjectsPaneTest, anAccountChangeShowsOnlyTheNewAccountsData)
{
    addProject("Ana's project");
    addDailyTask(monday, "Ana's daily");
    auto pane = startedPane(monday);
    ASSERT_EQ(names(*pane), QStringList{"Ana's project"});

    // The same account read again keeps everything.
    accountChanged();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading(); }));
    EXPECT_EQ(names(*pane), QStringList{"Ana's project"});

    UserEntity bea;
    bea.usrFirstName = "Bea";
    storeUser(bea);
    const QUuid beaId = QUuid::fromString(bea.usrId);
    addProject("Bea's project", false, beaId);
    // The reload may start and end before the next look: note that it showed.
    bool loadingShown = false;
    // The pane is the context object, so the connection ends with it.
    QObject::connect(&*pane, &ScheduleProjectsPaneViewModel::isLoadingChanged, &*pane,
                     [&] { loadingShown = loadingShown || pane->isLoading(); });
    accountChanged();
    ASSERT_TRUE(waitUntil([&] { return loadingShown && !pane->isLoading(); })) << "loading showed, then ended";
    EXPECT_EQ(pane->userId(), beaId);
    EXPECT_EQ(names(*pane), QStringList{"Bea's project"});
    // Bea has no daily task on Monday, and Ana's must not carry over.
    EXPECT_TRUE(pane->dailyTasks().isEmpty());

    // Logout: nothing of Bea stays on screen or in reach.
    ASSERT_TRUE(UserDatabase().delete_().result);
    accountChanged();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading(); }));
    EXPECT_FALSE(pane->hasApplications());
    EXPECT_TRUE(pane->workspace().isEmpty());
    EXPECT_NE(pane->userId(), beaId);

    // Ana again, then Ana's Google account with an unusable address.
    storeUser(user);
    accountChanged();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading() && pane->workspace().size() == 1; }));
    UserEntity google = user;
    // A new id makes the Google user a different account; with the unusable address it gets no
    // client and so no use cases.
    google.usrId = uuidTextOf(QUuid::createUuid());
    google.usrIsGoogleAccount = true;
    storeUser(google);
    accountChanged();
    ASSERT_TRUE(waitUntil([&] { return !pane->isLoading(); }));
    EXPECT_FALSE(pane->hasApplications()) << "the local use cases never serve the Google account";
    EXPECT_TRUE(pane->workspace().isEmpty());
    EXPECT_TRUE(pane->dailyTasks().isEmpty());
    // Adding with no use cases writes nothing under the Google user's id.
    QCoro::waitFor(pane->addDailyTask("Lost?"));
    EXPECT_TRUE(backend.stores.dailyTaskRepository->getAll(QUuid::fromString(google.usrId), DailyTaskController::startOfDay(monday))
                    .dataAs<QList<DailyTaskEntity>>()
                    .value_or(QList<DailyTaskEntity>{})
                    .isEmpty());
}

TEST_F(ScheduleProjectsPaneTest, anAccountThatCannotBeServedShowsAnEmptyPane)
{
    // `refusal`: why a daily task typed into the add row is not added (the
    // key, untranslated here).
    struct Row { const char *what; std::function<void()> arrange; const char *refusal; } const rows[] = {
        {"no user", [] { ASSERT_TRUE(UserDatabase().delete_().result); }, "tasks-add-refused-no-profile"},
        {"an id that is no UUID", [this] { UserEntity bad = user; bad.usrId = "not-a-uuid"; storeUser(bad); }, "tasks-add-refused-no-profile"},
        {"an id in braces", [this] { UserEntity bad = user; bad.usrId = "{" + user.usrId + "}"; storeUser(bad); }, "tasks-add-refused-no-profile"},
        {"a Google user without an address", [this] { UserEntity google = user; google.usrIsGoogleAccount = true; storeUser(google); }, "tasks-add-refused-stores"},
    };
    addProject("Hidden");
    // Rows run in order against the same stores, each arrange replacing what the row before left
    // behind; a new pane is started for each row.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        row.arrange();
        auto pane = startedPane(monday);
        EXPECT_FALSE(pane->hasApplications());
        EXPECT_TRUE(pane->workspace().isEmpty());
        EXPECT_TRUE(pane->dailyTasks().isEmpty());
        // No use cases means no tasks controller.
        EXPECT_FALSE(pane->tasksController());
        PendingAction action;
        // Given a PendingAction rather than awaited: the refusal comes back at once through it,
        // carrying the key for why the add was refused.
        pane->addDailyTask(QStringLiteral("Stretch"), &action);
        EXPECT_TRUE(action.isFinished());
        EXPECT_EQ(action.refusal(), QString::fromLatin1(row.refusal));
    }
}

TEST_F(ScheduleProjectsPaneTest, changesReloadOnlyTheirEntryAndTheDay)
{
    const ProjectEntity website = addProject("Website");
    const TaskListEntity inbox = addList(website, "Inbox");
    const TaskListEntity later = addList(website, "Later", false);
    const TaskEntity copy = addTask(inbox, "Write copy");
    auto pane = startedPane(monday);

    QCoro::waitFor(pane->toggleTaskDone(copy, true));
    EXPECT_TRUE(pane->workspace().at(0).tasks.at(0).tasIsDone);
    // Added through the first entry's display list; the title is not trimmed.
    QCoro::waitFor(pane->addTask(pane->workspace().at(0), "  Review  "));
    ASSERT_EQ(pane->workspace().at(0).tasks.size(), 2);
    EXPECT_EQ(pane->workspace().at(0).tasks.at(1).tasTitle, "  Review  ") << "titles go through as given";
    // A change in a list the pane does not show reads nothing.
    const int reads = backend.lists->reads;
    // `later` is not Website's display list, and the random project id matches no entry, so
    // neither refresh reads anything.
    QCoro::waitFor(pane->refreshProjectTasks(website.prjId, later.talId));
    QCoro::waitFor(pane->refreshProjectTasks(QUuid::createUuid(), inbox.talId));
    EXPECT_EQ(backend.lists->reads, reads);

    QCoro::waitFor(pane->addDailyTask("Stretch"));
    ASSERT_EQ(dailyTitles(*pane), QStringList{"Stretch"});
    // Filed at midnight UTC on Monday, not at 15:30.
    EXPECT_EQ(pane->dailyTasks().at(0).dtaDate, QDateTime(monday.date(), QTime(0, 0), QTimeZone::utc()));
    // Each call takes the pane's current copy of the task, so the rename and the toggle both work
    // on fresh state.
    QCoro::waitFor(pane->renameDailyTask(pane->dailyTasks().at(0), "Stretch well"));
    QCoro::waitFor(pane->toggleDailyTaskDone(pane->dailyTasks().at(0), true));
    EXPECT_EQ(dailyTitles(*pane), QStringList{"Stretch well"});
    EXPECT_TRUE(pane->dailyTasks().at(0).dtaIsDone);
    QCoro::waitFor(pane->addDailyTask(" \n "));
    EXPECT_EQ(pane->dailyTasks().size(), 1) << "a blank title is refused";
    // Not awaited, so the test waits for the day to come back empty.
    pane->deleteDailyTask(pane->dailyTasks().at(0));
    ASSERT_TRUE(waitUntil([&] { return pane->dailyTasks().isEmpty(); }));
}

TEST_F(ScheduleProjectsPaneTest, aDailyToggleShowsItsSpinnerAndRunsOnce)
{
    const DailyTaskEntity task = addDailyTask(monday, "Stretch");
    auto pane = startedPane(monday);
    // The done change waits at the gate, which keeps the toggle in flight.
    backend.daily->closeGate.close();
    // The toggle by id takes the braceless uppercase text.
    const QString id = uuidTextOf(task.dtaId);
    pane->toggleDailyTaskDone(id);
    EXPECT_TRUE(pane->dailyTaskSection()->isToggling(task.dtaId));
    // A second toggle while the first is still waiting.
    pane->toggleDailyTaskDone(id);
    ASSERT_TRUE(waitUntil([&] { return backend.daily->closeGate.waiting() == 1; }));
    backend.daily->closeGate.open();
    ASSERT_TRUE(waitUntil([&] { return !pane->dailyTaskSection()->isToggling(task.dtaId); }));
    EXPECT_EQ(backend.daily->closes, 1) << "a second tap while in flight does nothing";
    EXPECT_TRUE(pane->dailyTasks().at(0).dtaIsDone) << "the day was reloaded before the spinner went";
}

TEST_F(ScheduleProjectsPaneTest, theBulkDeletionMovesThroughItsStates)
{
    const ProjectEntity website = addProject("Website");
    const TaskListEntity inbox = addList(website, "Inbox");
    addTask(inbox, "Open");
    const TaskEntity a = addTask(inbox, "A", true);
    const TaskEntity b = addTask(inbox, "B", true);
    auto pane = startedPane(monday);
    ASSERT_EQ(pane->workspace().at(0).tasks.size(), 3);

    // Confirming without use cases changes nothing.
    auto empty = makePane(monday);
    // A pane that was never started has no use cases: the request stays pending and nothing starts
    // deleting.
    empty->requestDeleteAllCompleted({a, b});
    empty->confirmDeleteAllCompletedTasks();
    EXPECT_TRUE(empty->hasCompletedTasksPendingDeletion());
    EXPECT_FALSE(empty->isDeletingCompletedTasks());

    // The three flags, in order: pending confirmation, deleting, error alert shown.
    const auto state = [&] {
        return std::tuple(pane->hasCompletedTasksPendingDeletion(), pane->isDeletingCompletedTasks(),
                          pane->isCompletedTasksDeletionErrorShown());
    };
    pane->requestDeleteAllCompleted({a, b});
    EXPECT_EQ(state(), std::tuple(true, false, false)) << "confirming";
    EXPECT_EQ(pane->completedTasksPendingDeletion()->size(), 2);
    pane->cancelDeleteAllCompletedTasks();
    EXPECT_EQ(state(), std::tuple(false, false, false)) << "cancelled";

    pane->requestDeleteAllCompleted({a, b});
    pane->confirmDeleteAllCompletedTasks();
    EXPECT_EQ(state(), std::tuple(true, true, false)) << "deleting";
    // Cancelling during the deletion hides the confirmation, but the deletion goes on.
    pane->cancelDeleteAllCompletedTasks();
    EXPECT_EQ(state(), std::tuple(false, true, false)) << "deleting, hidden by the backdrop";
    pane->requestDeleteAllCompleted({a});
    EXPECT_EQ(state(), std::tuple(true, true, false)) << "a second request while the first runs";
    ASSERT_TRUE(waitUntil([&] { return !pane->isDeletingCompletedTasks(); }));
    EXPECT_EQ(state(), std::tuple(true, false, false)) << "the first deletion leaves the second request open";
    // A and B went in the first deletion; only Open remains after the reload.
    EXPECT_EQ(pane->workspace().at(0).tasks.size(), 1) << "one deletion, then the list reloaded";
    pane->cancelDeleteAllCompletedTasks();

    // An empty request confirms to nothing, without an alert.
    pane->requestDeleteAllCompleted(QList<TaskEntity>{});
    pane->confirmDeleteAllCompletedTasks();
    ASSERT_TRUE(waitUntil([&] { return !pane->isDeletingCompletedTasks(); }));
    EXPECT_EQ(state(), std::tuple(false, false, false));
}
