/*
 * Backs the schedule's projects pane. It reads the account's task use cases on the worker pool,
 * then loads the project workspace and the selected day's daily tasks. A separate day job
 * refreshes the holiday mark and the daily tasks whenever the date changes. Per-kind counters
 * (account loads, use-case generation, workspace, entry, daily and day-job numbers) let each
 * coroutine see after every await whether a newer call has overtaken it, and drop its result if
 * so. Edits go through controllers built from the current use cases, whose hooks call back into
 * the refresh methods, and view calls end their PendingAction when the work completes.
 */
#include "ScheduleProjectsPaneViewModel.h"

#include "EisenhowerQuadrant.h"
#include "MiniCalendarHolidayUtil.h"

#include <Notifications/NotificationCenter.h>

#include <QFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <utility>

namespace tollis::app {

using tasks::DailyTaskEntity;
using tasks::ProjectEntity;
using tasks::TaskEntity;
using tasks::TaskListEntity;

namespace {

// The controllers' hooks: they reach the pane only while it lives.
QCoro::Task<> reloadWorkspace(QPointer<ScheduleProjectsPaneViewModel> self)
{
    if (self)
        co_await self->refreshWorkspace();
}

// The ids are taken by value, so the coroutine frame holds its own copies while it waits on the
// refresh.
QCoro::Task<> reloadProjectTasks(QPointer<ScheduleProjectsPaneViewModel> self, QUuid prjId, QUuid talId)
{
    if (self)
        co_await self->refreshProjectTasks(prjId, talId);
}

QCoro::Task<> reloadDailyTasks(QPointer<ScheduleProjectsPaneViewModel> self)
{
    if (self)
        co_await self->refreshDailyTasks();
}

// An asynchronous action of a view: the view's busy state ends with it.
QCoro::Task<> finishAfter(QCoro::Task<> work, QPointer<PendingAction> action)
{
    // The action is held through a QPointer, so a view destroyed before the work ends is never
    // touched; a null action is skipped the same way.
    co_await work;
    if (action)
        action->finish();
}

// One project's entry, read on the worker pool: its lists, the display
// list, that list's tasks. A failed read gives an empty list.
ProjectWithDefaultListEntity loadEntry(const ProjectEntity &project, const tasks::TaskListsApplication &lists,
                                       const tasks::TasksApplication &tasks)
{
    // A failed list read becomes an empty list, which resolveDisplayList maps to no list. Such an
    // entry then carries the project with neither list nor tasks.
    const std::optional<TaskListEntity> list = ScheduleProjectsPaneViewModel::resolveDisplayList(
        lists.getAllTaskListsByPrjId(project.prjId).dataAs<QList<TaskListEntity>>().value_or(QList<TaskListEntity>{}));
    if (!list)
        return {project, std::nullopt, {}};
    // A failed task read keeps the list and gives it no tasks.
    return {project, list, tasks.getAllTasksByTalId(list->talId).dataAs<QList<TaskEntity>>().value_or(QList<TaskEntity>{})};
}

} // namespace

// The section model calls back through setProjectExpanded, so expansion toggled in a view lands in
// m_expandedProjectIds.
ScheduleProjectsPaneViewModel::ScheduleProjectsPaneViewModel(QObject *parent)
    : QObject(parent)
    , m_selectedDate(QDateTime::currentDateTime())
    , m_sections([this](const QUuid &id, bool expanded) { setProjectExpanded(id, expanded); })
{
    // Nothing of the notification is read: every post reloads the account.
    platform::NotificationCenter::instance()->observe(platform::NotificationCenter::userAccountDidChange, this,
                                                      [this](const QVariant &) {
                                                          // Before start() the notification is ignored;
                                                          // start() does the first load itself.
                                                          if (m_started)
                                                              loadAccount();
                                                      });
}

ScheduleProjectsPaneViewModel::~ScheduleProjectsPaneViewModel() = default;

// ---- derived state

void ScheduleProjectsPaneViewModel::setSelectedDate(const QDateTime &date)
{
    // An invalid or unchanged date emits nothing and starts no day job.
    if (!date.isValid() || date == m_selectedDate)
        return;
    m_selectedDate = date;
    Q_EMIT selectedDateChanged();
    // Before start() the date is only stored; start() runs the first day job.
    if (m_started)
        runDayJob();
}

bool ScheduleProjectsPaneViewModel::isSameDay(const QDateTime &a, const QDateTime &b) const
{
    // Days are compared as calendar dates in m_calendar, so 09:00 and 23:00 of one date count as
    // the same day.
    return m_calendar.dateOf(a) == m_calendar.dateOf(b);
}

bool ScheduleProjectsPaneViewModel::isRestDay() const
{
    // A holiday mark makes the day a rest day whatever its weekday.
    if (m_isHolidaySelectedDate)
        return true;
    const int weekday = m_calendar.dateOf(m_selectedDate).dayOfWeek();
    // Days missing from the locale's weekdays list count as rest days.
    return !m_calendar.locale.weekdays().contains(static_cast<Qt::DayOfWeek>(weekday));
}

QSet<QUuid> ScheduleProjectsPaneViewModel::everyDayProjectIds() const
{
    QSet<QUuid> ids;
    // Read from the current workspace; an empty workspace gives an empty set.
    for (const ProjectWithDefaultListEntity &entry : m_workspace) {
        if (entry.project.prjShowEveryDay)
            ids.insert(entry.id());
    }
    return ids;
}

std::optional<TaskListEntity> ScheduleProjectsPaneViewModel::resolveDisplayList(const QList<TaskListEntity> &lists)
{
    // With several lists marked default, the first in list order wins. Examples: [A, B marked, C
    // marked] gives B; a single unmarked list gives that list; two unmarked lists or an empty list
    // give none.
    const auto marked = std::find_if(lists.cbegin(), lists.cend(), [](const TaskListEntity &list) { return list.talIsDefault; });
    if (marked != lists.cend())
        return *marked;
    if (lists.size() == 1)
        return lists.constFirst();
    return std::nullopt;
}

QString ScheduleProjectsPaneViewModel::completedTasksDeletionTitle() const
{
    // With no pending request the title is empty.
    if (!m_completedTasksPendingDeletion)
        return {};
    // The count goes to qtTrId so the translation can pick its plural form.
    return qtTrId("tasks-delete-completed-confirmation-title", static_cast<int>(m_completedTasksPendingDeletion->size()));
}

void ScheduleProjectsPaneViewModel::setCompletedTasksDeletionErrorShown(bool shown)
{
    // Only a false write acts, by dropping the held message; a true write cannot invent one.
    if (!shown)
        setCompletedTasksDeletionError(std::nullopt);
}

// ---- controllers

std::optional<ProjectsController> ScheduleProjectsPaneViewModel::projectsController()
{
    // Each call builds a new controller from the current use cases. Its hook captures a QPointer,
    // so a reload fired after the pane is destroyed does nothing.
    if (!m_useCases)
        return std::nullopt;
    return ProjectsController(m_useCases->projects, [self = QPointer(this)] { return reloadWorkspace(self); });
}

std::optional<TasksController> ScheduleProjectsPaneViewModel::tasksController()
{
    if (!m_useCases)
        return std::nullopt;
    return TasksController(m_useCases->tasks, [self = QPointer(this)](QUuid prjId, QUuid talId) { return reloadProjectTasks(self, prjId, talId); });
}

std::optional<DailyTaskController> ScheduleProjectsPaneViewModel::dailyTaskController()
{
    if (!m_useCases)
        return std::nullopt;
    return DailyTaskController(m_useCases->dailyTasks, [self = QPointer(this)] { return reloadDailyTasks(self); });
}

// ---- loading

void ScheduleProjectsPaneViewModel::start()
{
    // Repeated calls do nothing.
    if (m_started)
        return;
    m_started = true;
    // If use cases are already present, loading just ends; otherwise the account load ends it once
    // it has finished.
    if (m_useCases)
        setLoading(false);
    else
        loadAccount();
    // The day job runs whether or not the account is loaded yet.
    runDayJob();
}

QCoro::Task<> ScheduleProjectsPaneViewModel::loadAccount()
{
    // Each load takes a new number. When a later loadAccount starts, this one stops at its next
    // check and leaves isLoading to the later one.
    const quint64 load = ++m_accountLoads;
    setLoading(true);
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    // Each await is followed by a check, so a destroyed pane or a superseded load applies nothing
    // further.
    co_await loadApplications();
    if (!self || load != m_accountLoads)
        co_return;
    co_await refreshWorkspace();
    if (!self || load != m_accountLoads)
        co_return;
    co_await refreshDailyTasks();
    if (!self || load != m_accountLoads)
        co_return;
    // Only the latest load clears isLoading. A failed account read still reaches here, because the
    // refreshes return at once without use cases.
    setLoading(false);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::loadApplications()
{
    // Refreshes that began with the previous use cases end unapplied.
    const quint64 generation = ++m_useCaseGeneration;
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    // The seams are taken on the calling thread and handed to the pool task, which does the
    // account read off the main thread.
    QFuture<TaskAccountWiring::Loaded> reading =
        QtConcurrent::run([seams = TaskAccountWiring::seams()] { return TaskAccountWiring::load(seams); });
    const TaskAccountWiring::Loaded loaded = co_await reading;
    // A later loadApplications or applyAccount bumps the generation, so this older read is
    // discarded.
    if (!self || generation != m_useCaseGeneration)
        co_return;
    applyAccount(loaded);
}

void ScheduleProjectsPaneViewModel::applyAccount(const TaskAccountWiring::Loaded &loaded)
{
    // The bump happens on every apply, even for the same user, so refreshes begun with the
    // replaced use cases drop their results.
    ++m_useCaseGeneration;
    m_accountStop = loaded.stop;
    // Computed before m_useCases is replaced. An absent loaded user id never equals a present one.
    const bool sameUser = m_useCases && loaded.userId == m_useCases->userId;
    if (loaded.succeeded()) {
        // The user and the use cases that serve it change together.
        m_userId = *loaded.userId;
        m_useCases = UseCases{loaded.applications->projects, loaded.applications->taskLists, loaded.applications->tasks,
                              loaded.applications->dailyTasks, *loaded.userId};
        if (sameUser)
            return;
    } else {
        // The same user read again keeps what it had; anyone else (or no
        // one) must not see or change that user's tasks.
        if (sameUser)
            return;
        // The new random id means m_userId no longer holds the previous user's id.
        m_useCases.reset();
        m_userId = QUuid::createUuid();
    }
    // Another user, or a failed read for someone else, clears the workspace, the daily tasks and
    // any pending confirmation.
    setWorkspace({});
    m_dailyTasks.setTasks({});
    setCompletedTasksPending(std::nullopt);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::refreshWorkspace()
{
    const std::optional<ProjectsController> projects = projectsController();
    // A present controller implies use cases; m_useCases is still tested before it is dereferenced
    // below.
    if (!projects || !m_useCases)
        co_return;
    // The generation, load number and application copies are taken now. The pool tasks then never
    // read m_useCases, which applyAccount may replace while they run.
    const quint64 useCases = m_useCaseGeneration;
    const quint64 load = ++m_workspaceLoads;
    const tasks::TaskListsApplication lists = m_useCases->taskLists;
    const tasks::TasksApplication tasks = m_useCases->tasks;
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    // The lambda reads the coroutine's own locals by reference, which live in its frame for the
    // whole coroutine.
    const auto current = [&] { return self && useCases == m_useCaseGeneration && load == m_workspaceLoads; };

    QCoro::Task<QList<ProjectEntity>> loadingProjects = projects->getAllProjects(m_userId);
    const QList<ProjectEntity> loadedProjects = co_await loadingProjects;
    if (!current())
        co_return;

    // One pool task per project, all at once; awaiting them in position
    // order gives the workspace in the order of the projects, whichever
    // finishes first.
    QList<QFuture<ProjectWithDefaultListEntity>> loading;
    // Each pool task receives its own copies of the project and both applications.
    loading.reserve(loadedProjects.size());
    for (const ProjectEntity &project : loadedProjects)
        loading.append(QtConcurrent::run([project, lists, tasks] { return loadEntry(project, lists, tasks); }));
    QList<ProjectWithDefaultListEntity> workspace;
    workspace.reserve(loading.size());
    for (QFuture<ProjectWithDefaultListEntity> &entry : loading) {
        // Inside the loop only destruction stops the wait; whether this load is still current is
        // checked once, after every entry has arrived.
        ProjectWithDefaultListEntity loaded = co_await entry;
        if (!self)
            co_return;
        workspace.append(std::move(loaded));
    }
    if (!current())
        co_return;

    // The ids present before the swap. Only projects new to this load get a default expansion;
    // existing ones keep whatever state they had.
    QSet<QUuid> seen;
    for (const ProjectWithDefaultListEntity &entry : std::as_const(m_workspace))
        seen.insert(entry.id());
    setWorkspace(std::move(workspace));
    const bool restDay = isRestDay();
    const QSet<QUuid> everyDay = everyDayProjectIds();
    QSet<QUuid> expanded = m_expandedProjectIds;
    for (const ProjectWithDefaultListEntity &entry : std::as_const(m_workspace)) {
        // A new project opens on a working day, and on a rest day only if it is shown every day.
        // On the first load nothing is seen yet, so every project is new.
        if (!seen.contains(entry.id()) && (!restDay || everyDay.contains(entry.id())))
            expanded.insert(entry.id());
    }
    // Ids already expanded stay in the set, including those of projects this load no longer has.
    setExpandedProjectIds(std::move(expanded));
}

ProjectWithDefaultListEntity *ScheduleProjectsPaneViewModel::entryOf(const QUuid &prjId)
{
    // The pointer points into m_workspace and is invalidated by any setWorkspace, so callers look
    // it up again after each await.
    const auto found = std::find_if(m_workspace.begin(), m_workspace.end(),
                                    [&](const ProjectWithDefaultListEntity &entry) { return entry.id() == prjId; });
    return found == m_workspace.end() ? nullptr : &*found;
}

QCoro::Task<> ScheduleProjectsPaneViewModel::refreshProjectTasks(QUuid prjId, QUuid talId)
{
    const std::optional<TasksController> tasks = tasksController();
    const ProjectWithDefaultListEntity *before = entryOf(prjId);
    // A change in a list the pane does not show changes nothing here.
    if (!tasks || !before || !before->list || before->list->talId != talId)
        co_return;
    const quint64 useCases = m_useCaseGeneration;
    // operator[] inserts 0 for an unseen project, so its first load is numbered 1.
    const quint64 load = ++m_entryLoads[prjId];
    QPointer<ScheduleProjectsPaneViewModel> self(this);

    QCoro::Task<QList<TaskEntity>> loading = tasks->getAllTasks(talId);
    QList<TaskEntity> loaded = co_await loading;
    // value() gives 0 for a missing project, which never equals a load number, since those start
    // at 1.
    if (!self || useCases != m_useCaseGeneration || m_entryLoads.value(prjId) != load)
        co_return;
    // Looked up again because the workspace may have been replaced, or the project's display list
    // changed, during the await.
    ProjectWithDefaultListEntity *entry = entryOf(prjId);
    if (!entry || !entry->list || entry->list->talId != talId)
        co_return;
    entry->tasks = std::move(loaded);
    // Passing the list back through setWorkspace refreshes the section model and emits
    // workspaceChanged.
    setWorkspace(std::move(m_workspace));
}

QCoro::Task<> ScheduleProjectsPaneViewModel::refreshDailyTasks()
{
    const std::optional<DailyTaskController> controller = dailyTaskController();
    if (!controller)
        co_return;
    // The day asked for is kept, so the result can be matched against the selection when it
    // arrives.
    const QDateTime day = m_selectedDate;
    const quint64 useCases = m_useCaseGeneration;
    const quint64 load = ++m_dailyLoads;
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    QCoro::Task<QList<DailyTaskEntity>> loading = controller->getAllDailyTasks(m_userId, day);
    QList<DailyTaskEntity> loaded = co_await loading;
    // Another day's tasks, another account's, or overtaken by a newer load.
    if (!self || useCases != m_useCaseGeneration || load != m_dailyLoads || !isSameDay(day, m_selectedDate))
        co_return;
    m_dailyTasks.setTasks(std::move(loaded));
}

QCoro::Task<> ScheduleProjectsPaneViewModel::refreshRestDayState()
{
    const QDateTime day = m_selectedDate;
    // The marks are read for one day: from its start to the next day's start. If the next start
    // isn't valid, the range ends at the start itself.
    const QDate date = m_calendar.dateOf(day);
    const QDateTime start = m_calendar.startOfDay(date);
    const QDateTime next = m_calendar.startOfDay(date.addDays(1));
    const QDateTime end = next.isValid() ? next : start;
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    QFuture<MiniCalendarHolidayMarks> loading = QtConcurrent::run(
        [start, end, calendar = m_calendar] { return MiniCalendarHolidayUtil::loadHolidayMarks(start, end, calendar); });
    const MiniCalendarHolidayMarks marks = co_await loading;
    if (!self || !isSameDay(day, m_selectedDate))
        co_return;
    // The day counts as a holiday when the marks hold its start.
    m_isHolidaySelectedDate = marks.contains(start);
    // Expansion is reset on every refresh of the rest-day state, so manual toggles are replaced.
    applyRestDayCollapse();
}

QCoro::Task<> ScheduleProjectsPaneViewModel::runDayJob()
{
    // A newer day job ends this one.
    const quint64 job = ++m_dayJobs;
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    // The rest-day state comes first; the daily tasks load only if no newer day job has started
    // meanwhile.
    co_await refreshRestDayState();
    if (!self || job != m_dayJobs)
        co_return;
    co_await refreshDailyTasks();
    // Counted only when this job is still the latest at its end.
    if (self && job == m_dayJobs)
        ++m_finishedDayJobs;
}

void ScheduleProjectsPaneViewModel::applyRestDayCollapse()
{
    // The whole set is replaced. A rest day keeps only every-day projects; a working day opens
    // every project in the workspace.
    if (isRestDay()) {
        setExpandedProjectIds(everyDayProjectIds());
        return;
    }
    QSet<QUuid> all;
    for (const ProjectWithDefaultListEntity &entry : std::as_const(m_workspace))
        all.insert(entry.id());
    setExpandedProjectIds(std::move(all));
}

// ---- state writes

void ScheduleProjectsPaneViewModel::setLoading(bool loading)
{
    // An unchanged value emits nothing.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void ScheduleProjectsPaneViewModel::setWorkspace(QList<ProjectWithDefaultListEntity> workspace)
{
    // Emits even when the list is unchanged. The sections are rebuilt against the current
    // expansion.
    m_workspace = std::move(workspace);
    m_sections.update(m_workspace, m_expandedProjectIds);
    Q_EMIT workspaceChanged();
}

void ScheduleProjectsPaneViewModel::setExpandedProjectIds(QSet<QUuid> ids)
{
    // An equal set leaves the section model untouched.
    if (ids == m_expandedProjectIds)
        return;
    m_expandedProjectIds = std::move(ids);
    m_sections.update(m_workspace, m_expandedProjectIds);
}

void ScheduleProjectsPaneViewModel::setProjectExpanded(const QUuid &projectId, bool expanded)
{
    QSet<QUuid> ids = m_expandedProjectIds;
    if (expanded)
        ids.insert(projectId);
    else
        ids.remove(projectId);
    setExpandedProjectIds(std::move(ids));
}

void ScheduleProjectsPaneViewModel::setCompletedTasksPending(std::optional<QList<TaskEntity>> tasks)
{
    // Clearing when nothing is pending does nothing. Any other write, including replacing one list
    // with another, moves the request number on.
    if (!tasks && !m_completedTasksPendingDeletion)
        return;
    // Example: a request numbered 3 is confirmed and its deletion begins. Cancel makes it 4, and a
    // new request makes it 5. When the deletion ends, 3 ≠ 5, so the new request stays open.
    ++m_deletionRequests;
    m_completedTasksPendingDeletion = std::move(tasks);
    Q_EMIT completedTasksPendingDeletionChanged();
}

void ScheduleProjectsPaneViewModel::setDeletingCompletedTasks(bool deleting)
{
    if (m_isDeletingCompletedTasks == deleting)
        return;
    m_isDeletingCompletedTasks = deleting;
    Q_EMIT isDeletingCompletedTasksChanged();
}

void ScheduleProjectsPaneViewModel::setCompletedTasksDeletionError(std::optional<QString> message)
{
    // An equal message, or absent on both sides, emits nothing.
    if (m_completedTasksDeletionErrorMessage == message)
        return;
    m_completedTasksDeletionErrorMessage = std::move(message);
    Q_EMIT completedTasksDeletionErrorChanged();
}

// ---- task actions

QCoro::Task<> ScheduleProjectsPaneViewModel::toggleTaskDone(TaskEntity task, bool isDone)
{
    // Without use cases no controller exists and the edit does nothing. With one, the controller's
    // hook reloads the touched project.
    const std::optional<TasksController> controller = tasksController();
    if (controller)
        co_await controller->setDone(std::move(task), isDone);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::renameTask(TaskEntity task, QString title)
{
    const std::optional<TasksController> controller = tasksController();
    if (controller)
        co_await controller->update(std::move(task), std::move(title));
}

// The coroutine is started and not awaited, so the call returns before the deletion ends.
void ScheduleProjectsPaneViewModel::deleteTask(const TaskEntity &task)
{
    runDeleteTask(task);
}

// The task is taken by value so the coroutine owns its copy once the caller's reference is gone.
QCoro::Task<> ScheduleProjectsPaneViewModel::runDeleteTask(TaskEntity task)
{
    const std::optional<TasksController> controller = tasksController();
    if (controller)
        co_await controller->delete_(std::move(task));
}

void ScheduleProjectsPaneViewModel::setTaskEisenhowerTag(const TaskEntity &task, std::optional<tasks::EisenhowerTagEnum> tag)
{
    runSetEisenhowerTag(task, tag);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::runSetEisenhowerTag(TaskEntity task, std::optional<tasks::EisenhowerTagEnum> tag)
{
    const std::optional<TasksController> controller = tasksController();
    if (controller)
        co_await controller->setEisenhowerTag(std::move(task), tag);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::addTask(ProjectWithDefaultListEntity entry, QString title)
{
    // A project without a display list has nowhere to add, and nothing happens.
    if (!entry.list)
        co_return;
    const std::optional<TasksController> controller = tasksController();
    if (controller)
        co_await controller->add(entry.list->prjId, entry.list->talId, std::move(title));
}

void ScheduleProjectsPaneViewModel::requestDeleteAllCompleted(const QList<TaskEntity> &tasks)
{
    setCompletedTasksPending(tasks);
}

// ---- daily-task actions

QCoro::Task<> ScheduleProjectsPaneViewModel::toggleDailyTaskDone(DailyTaskEntity task, bool isDone)
{
    const std::optional<DailyTaskController> controller = dailyTaskController();
    if (controller)
        co_await controller->setDone(std::move(task), isDone);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::renameDailyTask(DailyTaskEntity task, QString title)
{
    const std::optional<DailyTaskController> controller = dailyTaskController();
    if (controller)
        co_await controller->update(std::move(task), std::move(title));
}

void ScheduleProjectsPaneViewModel::deleteDailyTask(const DailyTaskEntity &task)
{
    runDeleteDailyTask(task);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::runDeleteDailyTask(DailyTaskEntity task)
{
    const std::optional<DailyTaskController> controller = dailyTaskController();
    if (controller)
        co_await controller->delete_(std::move(task));
}

QCoro::Task<> ScheduleProjectsPaneViewModel::addDailyTask(QString title)
{
    const std::optional<DailyTaskController> controller = dailyTaskController();
    // The task is added to the day selected when this runs.
    if (controller)
        co_await controller->add(m_userId, m_selectedDate, std::move(title));
}

// ---- the views' calls

void ScheduleProjectsPaneViewModel::toggleTaskDone(const TaskItem &task, bool isDone, PendingAction *action)
{
    // The view's action ends only when the edit, and the reload it awaits, have finished.
    finishAfter(toggleTaskDone(task.entity(), isDone), action);
}

void ScheduleProjectsPaneViewModel::renameTask(const TaskItem &task, const QString &title, PendingAction *action)
{
    finishAfter(renameTask(task.entity(), title), action);
}

void ScheduleProjectsPaneViewModel::deleteTask(const TaskItem &task)
{
    deleteTask(task.entity());
}

void ScheduleProjectsPaneViewModel::setTaskEisenhowerTag(const TaskItem &task, int quadrant)
{
    // The int is cast straight to EisenhowerQuadrant and mapped to a tag; an empty tag clears it.
    setTaskEisenhowerTag(task.entity(), EisenhowerTagDisplay::tag(static_cast<EisenhowerQuadrant>(quadrant)));
}

void ScheduleProjectsPaneViewModel::addTask(const QString &projectId, const QString &title, PendingAction *action)
{
    // Without use cases the action is refused with the stop reason, and nothing is queued.
    if (refusedWithoutUseCases(action))
        return;
    const ProjectWithDefaultListEntity *entry = entryOf(QUuid::fromString(projectId));
    // An unknown or unparsable id finishes the action at once, so the view isn't left busy.
    if (!entry) {
        if (action)
            action->finish();
        return;
    }
    // The entry is copied when the add is queued, so it targets the list shown at that moment even
    // if the workspace reloads before it runs.
    m_adds.enqueue([this, entry = *entry, title] { return addTask(entry, title); }, action);
}

void ScheduleProjectsPaneViewModel::requestDeleteAllCompleted(const TaskArray &tasks)
{
    requestDeleteAllCompleted(tasks.tasks());
}

void ScheduleProjectsPaneViewModel::toggleDailyTaskDone(const QString &taskId)
{
    const std::optional<DailyTaskEntity> task = m_dailyTasks.find(taskId);
    // The button is off while a toggle runs; a second request does nothing.
    if (!task || m_dailyTasks.isToggling(task->dtaId))
        return;
    runToggleDailyTask(*task);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::runToggleDailyTask(DailyTaskEntity task)
{
    const QUuid id = task.dtaId;
    // The row is marked busy before the await and freed afterwards, but only if the pane still
    // exists.
    m_dailyTasks.setToggling(id, true);
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    // The opposite of the state held in the section model.
    const bool isDone = !task.dtaIsDone;
    co_await toggleDailyTaskDone(std::move(task), isDone);
    if (self)
        m_dailyTasks.setToggling(id, false);
}

void ScheduleProjectsPaneViewModel::renameDailyTask(const QString &taskId, const QString &title, PendingAction *action)
{
    const std::optional<DailyTaskEntity> task = m_dailyTasks.find(taskId);
    // An unknown id finishes the action at once instead of leaving the view busy.
    if (!task) {
        if (action)
            action->finish();
        return;
    }
    finishAfter(renameDailyTask(*task, title), action);
}

void ScheduleProjectsPaneViewModel::deleteDailyTask(const QString &taskId)
{
    // An unknown id is ignored.
    if (const std::optional<DailyTaskEntity> task = m_dailyTasks.find(taskId))
        deleteDailyTask(*task);
}

void ScheduleProjectsPaneViewModel::addDailyTask(const QString &title, PendingAction *action)
{
    if (!refusedWithoutUseCases(action))
        m_adds.enqueue([this, title] { return addDailyTask(title); }, action);
}


void ScheduleProjectsPaneViewModel::setDailyTaskEditing(const QString &taskId, bool editing)
{
    const QUuid id = QUuid::fromString(taskId);
    // An unparsable id parses to null and is ignored.
    if (!id.isNull())
        m_dailyTasks.setEditingTitle(id, editing);
}

// ---- the confirmation

void ScheduleProjectsPaneViewModel::confirmDeleteAllCompletedTasks()
{
    // Without use cases the confirmation stays open; a second confirm while
    // one runs deletes nothing more.
    if (!m_completedTasksPendingDeletion || m_isDeletingCompletedTasks)
        return;
    const std::optional<TasksController> controller = tasksController();
    // Without a controller the deleting flag is never set, so the confirmation stays as it was.
    if (!controller)
        return;
    setDeletingCompletedTasks(true);
    // The pending list and the current request number are passed by value, so later writes to
    // either don't affect this deletion.
    runDeleteAllCompleted(*controller, *m_completedTasksPendingDeletion, m_deletionRequests);
}

QCoro::Task<> ScheduleProjectsPaneViewModel::runDeleteAllCompleted(TasksController controller, QList<TaskEntity> tasks,
                                                                   quint64 request)
{
    QPointer<ScheduleProjectsPaneViewModel> self(this);
    QCoro::Task<std::optional<QString>> deleting = controller.deleteAllCompleted(std::move(tasks));
    std::optional<QString> error = co_await deleting;
    // If the pane is gone, no state is written.
    if (!self)
        co_return;
    // An empty result clears any earlier message; a text keeps the error shown until it is
    // dismissed.
    setCompletedTasksDeletionError(std::move(error));
    setDeletingCompletedTasks(false);
    // Only the list this deletion confirmed: a request made after a cancel
    // stays open.
    if (request == m_deletionRequests)
        setCompletedTasksPending(std::nullopt);
}

void ScheduleProjectsPaneViewModel::cancelDeleteAllCompletedTasks()
{
    setCompletedTasksPending(std::nullopt);
}

} // namespace tollis::app
