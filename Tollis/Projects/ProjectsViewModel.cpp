/*
 * Drives the projects screen. It loads the account's use cases and builds the workspace of
 * projects with their task lists. It keeps the selection and the detail pane's tasks, and turns
 * the panes' calls into controller operations. Controllers are built from m_useCases on every use,
 * and their callbacks run refreshWorkspace, refreshProjectTaskLists or refreshTaskList through
 * QPointer-guarded helpers. Each asynchronous load records the use case generation and a load
 * number before it awaits, then drops its result if the screen is gone, the use cases changed, or
 * a newer load began. State writes go through setters that resync the sidebar model and emit the
 * matching signals.
 */
#include "ProjectsViewModel.h"

#include "EisenhowerQuadrant.h"

#include <Notifications/NotificationCenter.h>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace tollis::app {

using tasks::ProjectEntity;
using tasks::TaskEntity;
using tasks::TaskListEntity;

namespace {

// The controllers' callbacks: they reach the screen only while it lives.
QCoro::Task<> reloadWorkspace(QPointer<ProjectsViewModel> self)
{
    // The pointer is checked only before the refresh starts; from then on refreshWorkspace guards
    // itself.
    if (!self)
        co_return;
    QCoro::Task<> refreshing = self->refreshWorkspace();
    co_await refreshing;
}

QCoro::Task<> reloadProjectTaskLists(QPointer<ProjectsViewModel> self, QUuid prjId)
{
    if (!self)
        co_return;
    QCoro::Task<> refreshing = self->refreshProjectTaskLists(prjId);
    co_await refreshing;
}

QCoro::Task<> reloadTaskList(QPointer<ProjectsViewModel> self, QUuid prjId, QUuid talId)
{
    if (!self)
        co_return;
    QCoro::Task<> refreshing = self->refreshTaskList(prjId, talId);
    co_await refreshing;
}

// An asynchronous action of a pane: the pane's busy state ends with it.
QCoro::Task<> finishAfter(QCoro::Task<> work, QPointer<PendingAction> action)
{
    // The action finishes after the work ends, whether or not it succeeded, and only if the action
    // object still exists.
    co_await work;
    if (action)
        action->finish();
}

// Maps an optional record to its optional id through a member pointer. An empty record gives
// nullopt.
template<typename Entity, typename Id>
std::optional<QUuid> idOf(const std::optional<Entity> &entity, Id Entity::*id)
{
    return entity ? std::optional<QUuid>((*entity).*id) : std::nullopt;
}

} // namespace

ProjectsViewModel::ProjectsViewModel(QObject *parent)
    : QObject(parent)
{
    // Nothing of the notification is read: every post reloads the account.
    platform::NotificationCenter::instance()->observe(platform::NotificationCenter::userAccountDidChange, this,
                                                      [this](const QVariant &) { loadAccount(); });
}

ProjectsViewModel::~ProjectsViewModel() = default;

// ---- derived state

ProjectsDetailSelectionEnum ProjectsViewModel::detailSelection() const
{
    // Tasks are filtered to the selected list's id, so tasks still held for a previously selected
    // list never show under the new one.
    if (m_selectedProject && m_selectedTaskList) {
        QList<TaskEntity> tasks;
        for (const TaskEntity &task : m_singleListTasks) {
            if (task.talId == m_selectedTaskList->talId)
                tasks.append(task);
        }
        return ProjectsDetailSelectionEnum::list(*m_selectedProject, *m_selectedTaskList, std::move(tasks));
    }
    // Only overview entries of the selected project are passed on, for the same reason.
    if (m_selectedProject) {
        QList<TaskListWithTasksEntity> lists;
        for (const TaskListWithTasksEntity &entry : m_projectOverviewLists) {
            if (entry.taskList.prjId == m_selectedProject->prjId)
                lists.append(entry);
        }
        return ProjectsDetailSelectionEnum::project(*m_selectedProject, std::move(lists));
    }
    return ProjectsDetailSelectionEnum::none();
}

bool ProjectsViewModel::isDetailLoading() const
{
    // Loading lasts while the loaded id differs from the selected one. For example, selecting list
    // B while A's tasks are held gives A ≠ B, so true until B's tasks land; a never-loaded nullopt
    // also counts as loading.
    if (m_selectedTaskList)
        return m_loadedListId != m_selectedTaskList->talId;
    if (m_selectedProject)
        return m_loadedOverviewId != m_selectedProject->prjId;
    return false;
}

QString ProjectsViewModel::listDeletionTitle() const
{
    if (!m_listPendingDeletion)
        return {};
    //: %1 is the list's name.
    return qtTrId("task-lists-delete-confirmation-title").arg(m_listPendingDeletion->talName);
}

QString ProjectsViewModel::completedTasksDeletionTitle() const
{
    if (!m_completedTasksPendingDeletion)
        return {};
    // The count is passed as the plural number for the translation.
    return qtTrId("tasks-delete-completed-confirmation-title", static_cast<int>(m_completedTasksPendingDeletion->size()));
}

void ProjectsViewModel::setCompletedTasksDeletionErrorShown(bool shown)
{
    // Only hiding does anything: it clears the message. The alert shows whenever a message is set.
    if (!shown)
        setCompletedTasksDeletionError(std::nullopt);
}

// ---- controllers

std::optional<ProjectsController> ProjectsViewModel::projectsController()
{
    // Without use cases there is no controller, and every caller then does nothing.
    if (!m_useCases)
        return std::nullopt;
    // The callback holds a QPointer, so a controller that outlives the screen reloads nothing.
    return ProjectsController(m_useCases->projects, [self = QPointer(this)] { return reloadWorkspace(self); });
}

std::optional<TaskListsController> ProjectsViewModel::taskListsController()
{
    if (!m_useCases)
        return std::nullopt;
    return TaskListsController(m_useCases->taskLists,
                               [self = QPointer(this)](QUuid prjId) { return reloadProjectTaskLists(self, prjId); });
}

std::optional<TasksController> ProjectsViewModel::tasksController()
{
    if (!m_useCases)
        return std::nullopt;
    return TasksController(m_useCases->tasks,
                           [self = QPointer(this)](QUuid prjId, QUuid talId) { return reloadTaskList(self, prjId, talId); });
}

// ---- loading

void ProjectsViewModel::start()
{
    // Only the first call does anything, and it loads only when no use cases are present yet.
    if (m_started)
        return;
    m_started = true;
    if (m_useCases)
        return;
    loadAccount();
}

QCoro::Task<> ProjectsViewModel::loadAccount()
{
    // Each load takes a number. When a newer load starts, for example on a second account
    // notification, the older one returns before touching the loading flag, so only the newest
    // clears it.
    const quint64 load = ++m_accountLoads;
    setLoading(true);
    QPointer<ProjectsViewModel> self(this);
    QCoro::Task<> applying = loadApplications();
    co_await applying;
    if (!self || load != m_accountLoads)
        co_return;
    QCoro::Task<> refreshing = refreshWorkspace();
    co_await refreshing;
    if (!self || load != m_accountLoads)
        co_return;
    setLoading(false);
}

QCoro::Task<> ProjectsViewModel::loadApplications()
{
    // Refreshes that began with the previous use cases end unapplied.
    const quint64 generation = ++m_useCaseGeneration;
    QPointer<ProjectsViewModel> self(this);
    // The wiring is read on a thread-pool thread, with its seams fetched on the calling thread and
    // captured by value.
    QFuture<TaskAccountWiring::Loaded> reading =
        QtConcurrent::run([seams = TaskAccountWiring::seams()] { return TaskAccountWiring::load(seams); });
    const TaskAccountWiring::Loaded loaded = co_await reading;
    // A newer read of the use cases, or the screen's destruction, drops what was loaded.
    if (!self || generation != m_useCaseGeneration)
        co_return;
    applyAccount(loaded);
}

void ProjectsViewModel::applyAccount(const TaskAccountWiring::Loaded &loaded)
{
    // The generation is bumped again here, so refreshes begun while the account was being read are
    // dropped too.
    ++m_useCaseGeneration;
    m_accountStop = loaded.stop;
    // The user id is taken even when loading failed.
    if (loaded.userId)
        m_userId = *loaded.userId;
    // On success the use cases are replaced and pinned to the loaded user id.
    if (loaded.succeeded()) {
        m_useCases = UseCases{loaded.applications->projects, loaded.applications->taskLists, loaded.applications->tasks,
                              *loaded.userId};
        return;
    }
    // The use cases stay only for the user they serve: another user (or
    // none) must not see or change that user's projects.
    if (m_useCases && loaded.userId == m_useCases->userId)
        return;
    // Otherwise everything derived from the old use cases goes. The cleared selection resyncs the
    // sidebar to the empty workspace.
    m_useCases.reset();
    m_workspace.clear();
    m_singleListTasks.clear();
    m_projectOverviewLists.clear();
    m_loadedListId.reset();
    m_loadedOverviewId.reset();
    setSelection(std::nullopt, std::nullopt);
    Q_EMIT workspaceChanged();
}

QCoro::Task<> ProjectsViewModel::refreshWorkspace()
{
    const std::optional<ProjectsController> projects = projectsController();
    const std::optional<TaskListsController> lists = taskListsController();
    if (!projects || !lists)
        co_return;
    // The generation is only read here. Bumping m_workspaceLoads makes any older workspace refresh
    // that is still awaiting drop its result.
    const quint64 useCases = m_useCaseGeneration;
    const quint64 load = ++m_workspaceLoads;
    QPointer<ProjectsViewModel> self(this);
    const auto current = [&] { return self && sameUseCases(useCases) && load == m_workspaceLoads; };

    // The ids held before this load show which projects are new.
    QSet<QUuid> previousIds;
    for (const ProjectWithListsEntity &entry : std::as_const(m_workspace))
        previousIds.insert(entry.id());

    QCoro::Task<QList<ProjectEntity>> loadingProjects = projects->getAllProjects(m_userId);
    const QList<ProjectEntity> loadedProjects = co_await loadingProjects;
    if (!current())
        co_return;
    QList<ProjectWithListsEntity> workspace;
    workspace.reserve(loadedProjects.size());
    // Lists are read one project after another. A stale check after any read drops the whole
    // build, so a partial workspace is never applied.
    for (const ProjectEntity &project : loadedProjects) {
        QCoro::Task<QList<TaskListEntity>> loadingLists = lists->getAllTaskLists(project.prjId);
        QList<TaskListEntity> projectLists = co_await loadingLists;
        if (!current())
            co_return;
        workspace.append({project, std::move(projectLists)});
    }

    m_workspace = std::move(workspace);
    // New projects start expanded. On the first load, or after the workspace was cleared, every
    // project is new.
    for (const ProjectWithListsEntity &entry : std::as_const(m_workspace)) {
        if (!previousIds.contains(entry.id()))
            m_expandedProjectIds.insert(entry.id());
    }
    std::optional<TaskListEntity> selectedList;
    // The selected list is looked up by id in the fresh workspace, so the selection carries the
    // fresh record (a new name), or goes empty if the list is gone.
    if (m_selectedTaskList) {
        for (const ProjectWithListsEntity &entry : std::as_const(m_workspace)) {
            const auto found = std::find_if(entry.lists.cbegin(), entry.lists.cend(),
                                            [&](const TaskListEntity &list) { return list.talId == m_selectedTaskList->talId; });
            if (found != entry.lists.cend()) {
                selectedList = *found;
                break;
            }
        }
    }
    std::optional<ProjectEntity> selectedProject;
    // The selected project is looked up the same way and goes empty if the project left.
    if (m_selectedProject) {
        const auto found = std::find_if(m_workspace.cbegin(), m_workspace.cend(),
                                        [&](const ProjectWithListsEntity &entry) { return entry.id() == m_selectedProject->prjId; });
        if (found != m_workspace.cend())
            selectedProject = found->project;
    }
    // The selection is set before workspaceChanged, so the sidebar already carries the marks for
    // the new workspace.
    setSelection(std::move(selectedList), std::move(selectedProject));
    Q_EMIT workspaceChanged();

    // The detail reloads for the selection as it now stands.
    QCoro::Task<> detail = refreshDetailData();
    co_await detail;
}

QCoro::Task<> ProjectsViewModel::refreshDetailData()
{
    const std::optional<TaskListsController> lists = taskListsController();
    const std::optional<TasksController> tasks = tasksController();
    if (!lists || !tasks) {
        // Nothing will arrive: the pane shows the selection as it is.
        m_singleListTasks.clear();
        m_projectOverviewLists.clear();
        // Setting the loaded ids to the selection turns isDetailLoading false.
        m_loadedListId = idOf(m_selectedTaskList, &TaskListEntity::talId);
        m_loadedOverviewId = idOf(m_selectedProject, &ProjectEntity::prjId);
        Q_EMIT detailSelectionChanged();
        co_return;
    }
    const quint64 useCases = m_useCaseGeneration;
    const quint64 load = ++m_detailLoads;
    const std::optional<QUuid> listId = idOf(m_selectedTaskList, &TaskListEntity::talId);
    const std::optional<QUuid> projectId = idOf(m_selectedProject, &ProjectEntity::prjId);
    QPointer<ProjectsViewModel> self(this);
    // Dropped once the screen, its account or its selection changed, or a
    // newer load of the detail began.
    const auto current = [&] {
        return self && sameUseCases(useCases) && load == m_detailLoads && listId == idOf(m_selectedTaskList, &TaskListEntity::talId)
            && projectId == idOf(m_selectedProject, &ProjectEntity::prjId);
    };

    if (listId) {
        // After the await, m_taskLoads is checked, so this result is dropped if another load of
        // the same list began in the meantime, such as one from refreshTaskList.
        const quint64 taskLoad = beginLoad(m_taskLoads, *listId);
        QCoro::Task<QList<TaskEntity>> loading = tasks->getAllTasks(*listId);
        QList<TaskEntity> loaded = co_await loading;
        if (!current() || m_taskLoads.value(*listId) != taskLoad)
            co_return;
        // The list branch replaces the tasks and clears the project overview, so only one kind of
        // detail is held.
        m_singleListTasks = std::move(loaded);
        m_loadedListId = listId;
        m_projectOverviewLists.clear();
        m_loadedOverviewId.reset();
        Q_EMIT detailSelectionChanged();
        co_return;
    }
    if (projectId) {
        // List state clears and is signalled at once, so the pane stops showing the old list while
        // the overview loads.
        m_singleListTasks.clear();
        m_loadedListId.reset();
        Q_EMIT detailSelectionChanged();
        QCoro::Task<QList<TaskListEntity>> loadingLists = lists->getAllTaskLists(*projectId);
        const QList<TaskListEntity> projectLists = co_await loadingLists;
        if (!current())
            co_return;
        QList<TaskListWithTasksEntity> overview;
        overview.reserve(projectLists.size());
        // Tasks are read one list after another. A stale check after each read drops the partial
        // overview.
        for (const TaskListEntity &list : projectLists) {
            QCoro::Task<QList<TaskEntity>> loading = tasks->getAllTasks(list.talId);
            QList<TaskEntity> loaded = co_await loading;
            if (!current())
                co_return;
            overview.append({list, std::move(loaded)});
        }
        m_projectOverviewLists = std::move(overview);
        m_loadedOverviewId = projectId;
        Q_EMIT detailSelectionChanged();
        co_return;
    }
    // With nothing selected, all detail state clears.
    m_singleListTasks.clear();
    m_projectOverviewLists.clear();
    m_loadedListId.reset();
    m_loadedOverviewId.reset();
    Q_EMIT detailSelectionChanged();
}

QCoro::Task<> ProjectsViewModel::refreshProjectTaskLists(QUuid prjId)
{
    const std::optional<TaskListsController> controller = taskListsController();
    if (!controller)
        co_return;
    const quint64 useCases = m_useCaseGeneration;
    // The load is numbered per project, so only the newest reload of a project's lists applies.
    // This path does not check m_workspaceLoads.
    const quint64 load = beginLoad(m_listLoads, prjId);
    QPointer<ProjectsViewModel> self(this);
    QCoro::Task<QList<TaskListEntity>> loading = controller->getAllTaskLists(prjId);
    const QList<TaskListEntity> fresh = co_await loading;
    if (!self || !sameUseCases(useCases) || m_listLoads.value(prjId) != load)
        co_return;

    const auto entry = std::find_if(m_workspace.begin(), m_workspace.end(),
                                    [&](const ProjectWithListsEntity &candidate) { return candidate.id() == prjId; });
    // A project missing from the workspace gets no lists, but the selection below is still
    // reconciled.
    if (entry != m_workspace.end())
        entry->lists = fresh;

    std::optional<TaskListEntity> selectedList = m_selectedTaskList;
    bool selectedListLeft = false;
    // Only a selected list of this project can leave. For example, deleting the selected list
    // leaves it out of fresh, so the selection falls back to its project.
    if (selectedList && selectedList->prjId == prjId) {
        const auto found = std::find_if(fresh.cbegin(), fresh.cend(),
                                        [&](const TaskListEntity &list) { return list.talId == selectedList->talId; });
        selectedListLeft = found == fresh.cend();
        selectedList = selectedListLeft ? std::nullopt : std::optional(*found);
    }
    // The overview is rebuilt in fresh order, reusing each list's held tasks by id. A new list
    // gets no tasks until a load.
    if (m_selectedProject && m_selectedProject->prjId == prjId) {
        QList<TaskListWithTasksEntity> overview;
        overview.reserve(fresh.size());
        for (const TaskListEntity &list : fresh) {
            const auto held = std::find_if(m_projectOverviewLists.cbegin(), m_projectOverviewLists.cend(),
                                           [&](const TaskListWithTasksEntity &item) { return item.id() == list.talId; });
            overview.append({list, held != m_projectOverviewLists.cend() ? held->tasks : QList<TaskEntity>{}});
        }
        m_projectOverviewLists = std::move(overview);
    }
    // The project selection stays as it is; only the list part can change.
    setSelection(std::move(selectedList), m_selectedProject);
    Q_EMIT detailSelectionChanged();
    Q_EMIT workspaceChanged();

    // The overview that takes the deleted list's place shows its lists'
    // tasks, not empty lists.
    if (selectedListLeft) {
        QCoro::Task<> detail = refreshDetailData();
        co_await detail;
    }
}

QCoro::Task<> ProjectsViewModel::refreshTaskList(QUuid prjId, QUuid talId)
{
    const std::optional<TasksController> controller = tasksController();
    if (!controller)
        co_return;
    const quint64 useCases = m_useCaseGeneration;
    // The per-list number is shared with refreshDetailData, so whichever load of a list began last
    // wins.
    const quint64 load = beginLoad(m_taskLoads, talId);
    QPointer<ProjectsViewModel> self(this);
    QCoro::Task<QList<TaskEntity>> loading = controller->getAllTasks(talId);
    QList<TaskEntity> loaded = co_await loading;
    if (!self || !sameUseCases(useCases) || m_taskLoads.value(talId) != load)
        co_return;

    // The selected list takes the tasks and counts as loaded.
    if (m_selectedTaskList && m_selectedTaskList->talId == talId) {
        m_singleListTasks = std::move(loaded);
        m_loadedListId = talId;
        Q_EMIT detailSelectionChanged();
        co_return;
    }
    // In the overview, only an entry already present takes the tasks; a list not yet in the
    // overview drops them.
    if (m_selectedProject && m_selectedProject->prjId == prjId) {
        const auto entry = std::find_if(m_projectOverviewLists.begin(), m_projectOverviewLists.end(),
                                        [&](const TaskListWithTasksEntity &item) { return item.id() == talId; });
        if (entry != m_projectOverviewLists.end()) {
            entry->tasks = std::move(loaded);
            Q_EMIT detailSelectionChanged();
        }
    }
}

// ---- state writes

void ProjectsViewModel::setLoading(bool loading)
{
    // Setting the same value emits nothing.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void ProjectsViewModel::setSelection(std::optional<TaskListEntity> list, std::optional<ProjectEntity> project)
{
    // Unlike the other setters, this one always resyncs the sidebar and signals, even when nothing
    // changed.
    m_selectedTaskList = std::move(list);
    m_selectedProject = std::move(project);
    syncSidebar();
    Q_EMIT selectionChanged();
    Q_EMIT detailSelectionChanged();
}

void ProjectsViewModel::setDeletingProjectId(std::optional<QUuid> id)
{
    // An unchanged mark skips both the resync and the signal.
    if (m_deletingProjectId == id)
        return;
    m_deletingProjectId = id;
    syncSidebar();
    Q_EMIT deletingChanged();
}

void ProjectsViewModel::setDeletingListId(std::optional<QUuid> id)
{
    if (m_deletingListId == id)
        return;
    m_deletingListId = id;
    syncSidebar();
    Q_EMIT deletingChanged();
}

void ProjectsViewModel::setCompletedTasksDeletionError(std::optional<QString> message)
{
    if (m_completedTasksDeletionErrorMessage == message)
        return;
    m_completedTasksDeletionErrorMessage = std::move(message);
    Q_EMIT completedTasksDeletionErrorChanged();
}

void ProjectsViewModel::syncSidebar()
{
    // The sidebar gets the whole workspace and every mark on each sync; its keyed update changes
    // only rows that differ.
    m_sidebar.update(m_workspace, {.expandedProjectIds = m_expandedProjectIds,
                                   .selectedListId = idOf(m_selectedTaskList, &TaskListEntity::talId),
                                   .selectedProjectId = idOf(m_selectedProject, &ProjectEntity::prjId),
                                   .deletingProjectId = m_deletingProjectId,
                                   .deletingListId = m_deletingListId});
}

void ProjectsViewModel::setProjectExpanded(const QString &projectId, bool expanded)
{
    // A malformed string gives a null id and is ignored. An unchanged state skips the resync.
    const QUuid id = QUuid::fromString(projectId);
    if (id.isNull() || expanded == m_expandedProjectIds.contains(id))
        return;
    if (expanded)
        m_expandedProjectIds.insert(id);
    else
        m_expandedProjectIds.remove(id);
    syncSidebar();
}

// ---- actions

void ProjectsViewModel::selectList(const TaskListEntity &list, const ProjectEntity &project)
{
    setSelection(list, project);
    // The returned task is not kept. Its own checks drop its result if the selection changes
    // before it lands.
    refreshDetailData();
}

void ProjectsViewModel::selectProject(const ProjectEntity &project)
{
    setSelection(std::nullopt, project);
    refreshDetailData();
}

QCoro::Task<> ProjectsViewModel::renameProject(ProjectEntity project, QString name)
{
    const std::optional<ProjectsController> controller = projectsController();
    if (!controller)
        co_return;
    // The description is passed through unchanged; only the name changes.
    QCoro::Task<> updating = controller->update(project, std::move(name), project.prjDescription);
    co_await updating;
}

void ProjectsViewModel::deleteProject(const ProjectEntity &project)
{
    runDeleteProject(project);
}

QCoro::Task<> ProjectsViewModel::runDeleteProject(ProjectEntity project)
{
    // The mark is set before the controller is checked, so the row shows deleting at once. It is
    // cleared again when there is no controller.
    setDeletingProjectId(project.prjId);
    const std::optional<ProjectsController> controller = projectsController();
    if (!controller) {
        setDeletingProjectId(std::nullopt);
        co_return;
    }
    QPointer<ProjectsViewModel> self(this);
    QCoro::Task<> deleting = controller->delete_(std::move(project));
    co_await deleting;
    // The mark is cleared only once the deletion and its reload are done, and only if the screen
    // still exists.
    if (self)
        setDeletingProjectId(std::nullopt);
}

QCoro::Task<> ProjectsViewModel::renameTaskList(TaskListEntity list, QString name)
{
    const std::optional<TaskListsController> controller = taskListsController();
    if (!controller)
        co_return;
    QCoro::Task<> updating = controller->update(list, std::move(name), list.talDescription);
    co_await updating;
}

void ProjectsViewModel::requestDeleteTaskList(const TaskListEntity &list)
{
    // The list is only held for the confirmation; nothing is deleted until confirmDeleteTaskList.
    m_listPendingDeletion = list;
    Q_EMIT listPendingDeletionChanged();
}

void ProjectsViewModel::setDefaultTaskList(const TaskListEntity &list)
{
    runSetDefaultTaskList(list);
}

QCoro::Task<> ProjectsViewModel::runSetDefaultTaskList(TaskListEntity list)
{
    const std::optional<TaskListsController> controller = taskListsController();
    if (!controller)
        co_return;
    QCoro::Task<> setting = controller->setDefault(std::move(list));
    co_await setting;
}

QCoro::Task<> ProjectsViewModel::addTaskList(ProjectEntity project, QString name)
{
    const std::optional<TaskListsController> controller = taskListsController();
    if (!controller)
        co_return;
    // A list added here starts with an empty description.
    QCoro::Task<> adding = controller->add(project.prjId, std::move(name), QString());
    co_await adding;
}

QCoro::Task<> ProjectsViewModel::addProject(QString name)
{
    const std::optional<ProjectsController> controller = projectsController();
    if (!controller)
        co_return;
    // The project goes to the last user id the account load gave.
    QCoro::Task<> adding = controller->add(m_userId, std::move(name), QString());
    co_await adding;
}

void ProjectsViewModel::toggleProjectShowEveryDay(const ProjectEntity &project)
{
    runToggleShowEveryDay(project);
}

QCoro::Task<> ProjectsViewModel::runToggleShowEveryDay(ProjectEntity project)
{
    const std::optional<ProjectsController> controller = projectsController();
    if (!controller)
        co_return;
    // The flip of the record handed in, not of what the store holds now.
    const bool showEveryDay = !project.prjShowEveryDay;
    QCoro::Task<> setting = controller->setShowEveryDay(std::move(project), showEveryDay);
    co_await setting;
}

QCoro::Task<> ProjectsViewModel::toggleTaskDone(TaskEntity task, bool isDone)
{
    const std::optional<TasksController> controller = tasksController();
    if (!controller)
        co_return;
    QCoro::Task<> setting = controller->setDone(std::move(task), isDone);
    co_await setting;
}

QCoro::Task<> ProjectsViewModel::renameTask(TaskEntity task, QString title)
{
    const std::optional<TasksController> controller = tasksController();
    if (!controller)
        co_return;
    QCoro::Task<> updating = controller->update(std::move(task), std::move(title));
    co_await updating;
}

void ProjectsViewModel::deleteTask(const TaskEntity &task)
{
    runDeleteTask(task);
}

QCoro::Task<> ProjectsViewModel::runDeleteTask(TaskEntity task)
{
    const std::optional<TasksController> controller = tasksController();
    if (!controller)
        co_return;
    QCoro::Task<> deleting = controller->delete_(std::move(task));
    co_await deleting;
}

void ProjectsViewModel::setTaskEisenhowerTag(const TaskEntity &task, std::optional<tasks::EisenhowerTagEnum> tag)
{
    runSetEisenhowerTag(task, tag);
}

QCoro::Task<> ProjectsViewModel::runSetEisenhowerTag(TaskEntity task, std::optional<tasks::EisenhowerTagEnum> tag)
{
    const std::optional<TasksController> controller = tasksController();
    if (!controller)
        co_return;
    QCoro::Task<> setting = controller->setEisenhowerTag(std::move(task), tag);
    co_await setting;
}

QCoro::Task<> ProjectsViewModel::addTask(TaskListEntity list, QString title)
{
    const std::optional<TasksController> controller = tasksController();
    if (!controller)
        co_return;
    // The task is added under the list's own project id and list id.
    QCoro::Task<> adding = controller->add(list.prjId, list.talId, std::move(title));
    co_await adding;
}

void ProjectsViewModel::requestDeleteAllCompleted(const QList<TaskEntity> &tasks)
{
    // The tasks are held for the confirmation; nothing is deleted yet.
    m_completedTasksPendingDeletion = tasks;
    Q_EMIT completedTasksPendingDeletionChanged();
}

// ---- the panes' calls

void ProjectsViewModel::selectList(const TaskListItem &list, const ProjectItem &project)
{
    selectList(list.entity(), project.entity());
}

void ProjectsViewModel::selectProject(const ProjectItem &project)
{
    selectProject(project.entity());
}

void ProjectsViewModel::renameProject(const ProjectItem &project, const QString &name, PendingAction *action)
{
    // The pane's action stays busy until the rename and its reload end.
    finishAfter(renameProject(project.entity(), name), action);
}

void ProjectsViewModel::deleteProject(const ProjectItem &project)
{
    deleteProject(project.entity());
}

void ProjectsViewModel::renameTaskList(const TaskListItem &list, const QString &name, PendingAction *action)
{
    finishAfter(renameTaskList(list.entity(), name), action);
}

void ProjectsViewModel::requestDeleteTaskList(const TaskListItem &list)
{
    requestDeleteTaskList(list.entity());
}

void ProjectsViewModel::setDefaultTaskList(const TaskListItem &list)
{
    setDefaultTaskList(list.entity());
}

void ProjectsViewModel::addTaskList(const ProjectItem &project, const QString &name, PendingAction *action)
{
    // When refusedWithoutUseCases lets the call through, the add is queued on m_adds with its
    // action. The lambda holds copies of the record and the name.
    if (!refusedWithoutUseCases(action))
        m_adds.enqueue([this, project = project.entity(), name] { return addTaskList(project, name); }, action);
}

void ProjectsViewModel::addProject(const QString &name, PendingAction *action)
{
    if (!refusedWithoutUseCases(action))
        m_adds.enqueue([this, name] { return addProject(name); }, action);
}


void ProjectsViewModel::toggleProjectShowEveryDay(const ProjectItem &project)
{
    toggleProjectShowEveryDay(project.entity());
}

void ProjectsViewModel::toggleTaskDone(const TaskItem &task, bool isDone, PendingAction *action)
{
    finishAfter(toggleTaskDone(task.entity(), isDone), action);
}

void ProjectsViewModel::renameTask(const TaskItem &task, const QString &title, PendingAction *action)
{
    finishAfter(renameTask(task.entity(), title), action);
}

void ProjectsViewModel::deleteTask(const TaskItem &task)
{
    deleteTask(task.entity());
}

void ProjectsViewModel::setTaskEisenhowerTag(const TaskItem &task, int quadrant)
{
    // The int from the pane is cast to EisenhowerQuadrant and mapped to an optional tag.
    setTaskEisenhowerTag(task.entity(), EisenhowerTagDisplay::tag(static_cast<EisenhowerQuadrant>(quadrant)));
}

void ProjectsViewModel::addTask(const TaskListItem &list, const QString &title, PendingAction *action)
{
    if (!refusedWithoutUseCases(action))
        m_adds.enqueue([this, list = list.entity(), title] { return addTask(list, title); }, action);
}

void ProjectsViewModel::requestDeleteAllCompleted(const TaskArray &tasks)
{
    requestDeleteAllCompleted(tasks.tasks());
}

// ---- confirmations

void ProjectsViewModel::confirmDeleteTaskList()
{
    if (!m_listPendingDeletion)
        return;
    const std::optional<TaskListsController> controller = taskListsController();
    // Without a controller the pending list stays, so the confirmation remains open.
    if (!controller)
        return;
    // The pending list is cleared before the deletion runs, so a second confirmation finds
    // nothing.
    const TaskListEntity list = *std::exchange(m_listPendingDeletion, std::nullopt);
    Q_EMIT listPendingDeletionChanged();
    runDeleteTaskList(*controller, list);
}

QCoro::Task<> ProjectsViewModel::runDeleteTaskList(TaskListsController controller, TaskListEntity list)
{
    // The deleting mark shows on the list row until the deletion ends, and is cleared only if the
    // screen still exists.
    setDeletingListId(list.talId);
    QPointer<ProjectsViewModel> self(this);
    QCoro::Task<> deleting = controller.delete_(std::move(list));
    co_await deleting;
    if (self)
        setDeletingListId(std::nullopt);
}

void ProjectsViewModel::cancelDeleteTaskList()
{
    if (!m_listPendingDeletion)
        return;
    m_listPendingDeletion.reset();
    Q_EMIT listPendingDeletionChanged();
}

void ProjectsViewModel::confirmDeleteAllCompletedTasks()
{
    // A second confirmation while one runs deletes nothing more.
    if (!m_completedTasksPendingDeletion || m_isDeletingCompletedTasks)
        return;
    const std::optional<TasksController> controller = tasksController();
    if (!controller)
        return;
    // The running flag is raised before the deletion starts, which blocks the guard above.
    m_isDeletingCompletedTasks = true;
    Q_EMIT isDeletingCompletedTasksChanged();
    // A copy of the pending tasks is passed. The pending list itself stays until the run ends, so
    // the dialog keeps its title meanwhile.
    runDeleteAllCompleted(*controller, *m_completedTasksPendingDeletion);
}

QCoro::Task<> ProjectsViewModel::runDeleteAllCompleted(TasksController controller, QList<TaskEntity> tasks)
{
    QPointer<ProjectsViewModel> self(this);
    QCoro::Task<std::optional<QString>> deleting = controller.deleteAllCompleted(std::move(tasks));
    std::optional<QString> error = co_await deleting;
    if (!self)
        co_return;
    // The confirmation closes, then the alert shows what went wrong (an
    // older text goes on success).
    m_isDeletingCompletedTasks = false;
    Q_EMIT isDeletingCompletedTasksChanged();
    m_completedTasksPendingDeletion.reset();
    Q_EMIT completedTasksPendingDeletionChanged();
    // Success gives nullopt, which clears any older message.
    setCompletedTasksDeletionError(std::move(error));
}

void ProjectsViewModel::cancelDeleteAllCompletedTasks()
{
    // Without pending tasks, cancelling signals nothing.
    if (!m_completedTasksPendingDeletion)
        return;
    m_completedTasksPendingDeletion.reset();
    Q_EMIT completedTasksPendingDeletionChanged();
}

} // namespace tollis::app
