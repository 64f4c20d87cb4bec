#pragma once

#include "AddQueue.h"
#include "AddRefusal.h"
#include "PendingAction.h"
#include "ProjectItem.h"
#include "ProjectWithListsEntity.h"
#include "ProjectsController.h"
#include "ProjectsDetailSelectionEnum.h"
#include "ProjectsSidebarModel.h"
#include "TaskAccountWiring.h"
#include "TaskArray.h"
#include "TaskItem.h"
#include "TaskListItem.h"
#include "TaskListWithTasksEntity.h"
#include "TaskListsController.h"
#include "TasksController.h"

#include <EisenhowerTagEnum.h>
#include <ProjectsApplication.h>
#include <TaskListsApplication.h>
#include <TasksApplication.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace tollis::app {

// The projects screen: the current account's task use cases, the workspace
// of projects with their lists, which projects show open, the selected
// project and list with the tasks the detail pane shows, and the deletions
// that wait for confirmation or run. Every change goes to one of the three
// task controllers, built afresh from the use cases on each access, whose
// callback reloads exactly what the change touched: the whole workspace, one
// project's lists or one list's tasks.
//
// Loads run off the main thread (the account and its stores on the pool,
// the reads inside the controllers) and are applied here, on the main
// thread, only while still current: a result for the account before an
// account change, for a selection left meanwhile, or overtaken by a newer
// load of the same data is dropped, and nothing is written once the screen
// is gone.
class ProjectsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tollis::app::ProjectsSidebarModel *sidebar READ sidebar CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(tollis::app::ProjectsDetailSelectionEnum detailSelection READ detailSelection NOTIFY detailSelectionChanged)
    // The selected list's tasks (or the selected project's lists) have not
    // arrived yet since it was chosen: the pane shows its busy state, not
    // an empty list.
    Q_PROPERTY(bool isDetailLoading READ isDetailLoading NOTIFY detailSelectionChanged)
    Q_PROPERTY(bool hasListPendingDeletion READ hasListPendingDeletion NOTIFY listPendingDeletionChanged)
    // The list-deletion question with the list's name.
    Q_PROPERTY(QString listDeletionTitle READ listDeletionTitle NOTIFY listPendingDeletionChanged)
    Q_PROPERTY(bool hasCompletedTasksPendingDeletion READ hasCompletedTasksPendingDeletion NOTIFY
                   completedTasksPendingDeletionChanged)
    // The completed-tasks question with their number.
    Q_PROPERTY(QString completedTasksDeletionTitle READ completedTasksDeletionTitle NOTIFY completedTasksPendingDeletionChanged)
    Q_PROPERTY(bool isDeletingCompletedTasks READ isDeletingCompletedTasks NOTIFY isDeletingCompletedTasksChanged)
    // Shown while an error text is held; writing false dismisses the text,
    // writing true changes nothing.
    Q_PROPERTY(bool isCompletedTasksDeletionErrorShown READ isCompletedTasksDeletionErrorShown WRITE
                   setCompletedTasksDeletionErrorShown NOTIFY completedTasksDeletionErrorChanged)
    Q_PROPERTY(QString completedTasksDeletionErrorMessage READ completedTasksDeletionErrorText NOTIFY
                   completedTasksDeletionErrorChanged)

public:
    explicit ProjectsViewModel(QObject *parent = nullptr);
    ~ProjectsViewModel() override;

    // ---- state
    [[nodiscard]] ProjectsSidebarModel *sidebar() { return &m_sidebar; }
    [[nodiscard]] bool hasApplications() const { return m_useCases.has_value(); }
    [[nodiscard]] QUuid userId() const { return m_userId; }
    [[nodiscard]] const QList<ProjectWithListsEntity> &workspace() const { return m_workspace; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const QSet<QUuid> &expandedProjectIds() const { return m_expandedProjectIds; }
    [[nodiscard]] const std::optional<tasks::ProjectEntity> &selectedProject() const { return m_selectedProject; }
    [[nodiscard]] const std::optional<tasks::TaskListEntity> &selectedTaskList() const { return m_selectedTaskList; }
    [[nodiscard]] const QList<tasks::TaskEntity> &singleListTasks() const { return m_singleListTasks; }
    [[nodiscard]] const QList<TaskListWithTasksEntity> &projectOverviewLists() const { return m_projectOverviewLists; }
    [[nodiscard]] const std::optional<tasks::TaskListEntity> &listPendingDeletion() const { return m_listPendingDeletion; }
    [[nodiscard]] const std::optional<QList<tasks::TaskEntity>> &completedTasksPendingDeletion() const
    {
        return m_completedTasksPendingDeletion;
    }
    [[nodiscard]] bool isDeletingCompletedTasks() const { return m_isDeletingCompletedTasks; }
    [[nodiscard]] const std::optional<QString> &completedTasksDeletionErrorMessage() const
    {
        return m_completedTasksDeletionErrorMessage;
    }
    [[nodiscard]] const std::optional<QUuid> &deletingProjectId() const { return m_deletingProjectId; }
    [[nodiscard]] const std::optional<QUuid> &deletingListId() const { return m_deletingListId; }

    // What the detail pane shows: the selected list with its tasks, the
    // selected project with its lists, or nothing. Records held from
    // another list or project are never shown for this one.
    [[nodiscard]] ProjectsDetailSelectionEnum detailSelection() const;
    [[nodiscard]] bool isDetailLoading() const;

    [[nodiscard]] bool hasListPendingDeletion() const { return m_listPendingDeletion.has_value(); }
    [[nodiscard]] QString listDeletionTitle() const;
    [[nodiscard]] bool hasCompletedTasksPendingDeletion() const { return m_completedTasksPendingDeletion.has_value(); }
    [[nodiscard]] QString completedTasksDeletionTitle() const;
    [[nodiscard]] bool isCompletedTasksDeletionErrorShown() const { return m_completedTasksDeletionErrorMessage.has_value(); }
    void setCompletedTasksDeletionErrorShown(bool shown);
    [[nodiscard]] QString completedTasksDeletionErrorText() const { return m_completedTasksDeletionErrorMessage.value_or(QString()); }

    // ---- controllers, absent while the use cases are
    [[nodiscard]] std::optional<ProjectsController> projectsController();
    [[nodiscard]] std::optional<TaskListsController> taskListsController();
    [[nodiscard]] std::optional<TasksController> tasksController();

    // ---- loading
    // The screen came on screen: loads the account and the workspace unless
    // use cases are already loaded.
    Q_INVOKABLE void start();
    // The first load, and the load after userAccountDidChange: the account's
    // use cases, then the workspace; ends loading unless a newer one began.
    QCoro::Task<> loadAccount();
    // Reads the stored user and makes its use cases (on the pool) and applies
    // them in one step. Another user that cannot be served clears what the
    // previous one showed; the same user keeps its use cases.
    QCoro::Task<> loadApplications();
    QCoro::Task<> refreshWorkspace();
    QCoro::Task<> refreshDetailData();
    QCoro::Task<> refreshProjectTaskLists(QUuid prjId);
    QCoro::Task<> refreshTaskList(QUuid prjId, QUuid talId);

    // ---- actions (C++)
    void selectList(const tasks::TaskListEntity &list, const tasks::ProjectEntity &project);
    void selectProject(const tasks::ProjectEntity &project);
    QCoro::Task<> renameProject(tasks::ProjectEntity project, QString name);
    void deleteProject(const tasks::ProjectEntity &project);
    QCoro::Task<> renameTaskList(tasks::TaskListEntity list, QString name);
    void requestDeleteTaskList(const tasks::TaskListEntity &list);
    void setDefaultTaskList(const tasks::TaskListEntity &list);
    QCoro::Task<> addTaskList(tasks::ProjectEntity project, QString name);
    QCoro::Task<> addProject(QString name);
    void toggleProjectShowEveryDay(const tasks::ProjectEntity &project);
    QCoro::Task<> toggleTaskDone(tasks::TaskEntity task, bool isDone);
    QCoro::Task<> renameTask(tasks::TaskEntity task, QString title);
    void deleteTask(const tasks::TaskEntity &task);
    void setTaskEisenhowerTag(const tasks::TaskEntity &task, std::optional<tasks::EisenhowerTagEnum> tag);
    QCoro::Task<> addTask(tasks::TaskListEntity list, QString title);
    void requestDeleteAllCompleted(const QList<tasks::TaskEntity> &tasks);

    // ---- actions (the panes); asynchronous ones finish `action` once the
    // reload they cause has ended. Adds run one after another, in the order
    // typed; an add without use cases refuses its action with the reason, so
    // the add row keeps the name.
    Q_INVOKABLE void selectList(const tollis::app::TaskListItem &list, const tollis::app::ProjectItem &project);
    Q_INVOKABLE void selectProject(const tollis::app::ProjectItem &project);
    Q_INVOKABLE void renameProject(const tollis::app::ProjectItem &project, const QString &name, tollis::app::PendingAction *action);
    Q_INVOKABLE void deleteProject(const tollis::app::ProjectItem &project);
    Q_INVOKABLE void renameTaskList(const tollis::app::TaskListItem &list, const QString &name, tollis::app::PendingAction *action);
    Q_INVOKABLE void requestDeleteTaskList(const tollis::app::TaskListItem &list);
    Q_INVOKABLE void setDefaultTaskList(const tollis::app::TaskListItem &list);
    Q_INVOKABLE void addTaskList(const tollis::app::ProjectItem &project, const QString &name, tollis::app::PendingAction *action);
    Q_INVOKABLE void addProject(const QString &name, tollis::app::PendingAction *action);
    Q_INVOKABLE void toggleProjectShowEveryDay(const tollis::app::ProjectItem &project);
    Q_INVOKABLE void toggleTaskDone(const tollis::app::TaskItem &task, bool isDone, tollis::app::PendingAction *action);
    Q_INVOKABLE void renameTask(const tollis::app::TaskItem &task, const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void deleteTask(const tollis::app::TaskItem &task);
    // `quadrant` is an EisenhowerQuadrant; None clears the task's.
    Q_INVOKABLE void setTaskEisenhowerTag(const tollis::app::TaskItem &task, int quadrant);
    Q_INVOKABLE void addTask(const tollis::app::TaskListItem &list, const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void requestDeleteAllCompleted(const tollis::app::TaskArray &tasks);
    // A section's chevron.
    Q_INVOKABLE void setProjectExpanded(const QString &projectId, bool expanded);

    // ---- confirmations
    Q_INVOKABLE void confirmDeleteTaskList();
    Q_INVOKABLE void cancelDeleteTaskList();
    Q_INVOKABLE void confirmDeleteAllCompletedTasks();
    Q_INVOKABLE void cancelDeleteAllCompletedTasks();

Q_SIGNALS:
    void isLoadingChanged();
    void workspaceChanged();
    void selectionChanged();
    void detailSelectionChanged();
    void listPendingDeletionChanged();
    void completedTasksPendingDeletionChanged();
    void isDeletingCompletedTasksChanged();
    void completedTasksDeletionErrorChanged();
    void deletingChanged();

private:
    struct UseCases
    {
        tasks::ProjectsApplication projects;
        tasks::TaskListsApplication taskLists;
        tasks::TasksApplication tasks;
        // The user these serve.
        QUuid userId;
    };

    void applyAccount(const TaskAccountWiring::Loaded &loaded);
    [[nodiscard]] bool refusedWithoutUseCases(PendingAction *action) const
    {
        return app::refusedWithoutUseCases(m_useCases.has_value(), m_accountStop, action);
    }
    void setLoading(bool loading);
    void setSelection(std::optional<tasks::TaskListEntity> list, std::optional<tasks::ProjectEntity> project);
    void setDeletingProjectId(std::optional<QUuid> id);
    void setDeletingListId(std::optional<QUuid> id);
    void setCompletedTasksDeletionError(std::optional<QString> message);
    void syncSidebar();
    [[nodiscard]] bool sameUseCases(quint64 generation) const { return generation == m_useCaseGeneration; }
    [[nodiscard]] static quint64 beginLoad(QHash<QUuid, quint64> &loads, const QUuid &id) { return ++loads[id]; }

    QCoro::Task<> runDeleteProject(tasks::ProjectEntity project);
    QCoro::Task<> runDeleteTaskList(TaskListsController controller, tasks::TaskListEntity list);
    QCoro::Task<> runDeleteAllCompleted(TasksController controller, QList<tasks::TaskEntity> tasks);
    QCoro::Task<> runSetDefaultTaskList(tasks::TaskListEntity list);
    QCoro::Task<> runToggleShowEveryDay(tasks::ProjectEntity project);
    QCoro::Task<> runDeleteTask(tasks::TaskEntity task);
    QCoro::Task<> runSetEisenhowerTag(tasks::TaskEntity task, std::optional<tasks::EisenhowerTagEnum> tag);

    std::optional<UseCases> m_useCases;
    // Where the last account load stopped; absent before the first ends.
    std::optional<TaskAccountWiring::Stop> m_accountStop;
    QList<ProjectWithListsEntity> m_workspace;
    bool m_isLoading = true;
    QSet<QUuid> m_expandedProjectIds;
    std::optional<tasks::ProjectEntity> m_selectedProject;
    std::optional<tasks::TaskListEntity> m_selectedTaskList;
    QList<tasks::TaskEntity> m_singleListTasks;
    QList<TaskListWithTasksEntity> m_projectOverviewLists;
    // Whose detail the two above hold: the list whose tasks, the project
    // whose overview.
    std::optional<QUuid> m_loadedListId;
    std::optional<QUuid> m_loadedOverviewId;
    std::optional<tasks::TaskListEntity> m_listPendingDeletion;
    std::optional<QList<tasks::TaskEntity>> m_completedTasksPendingDeletion;
    bool m_isDeletingCompletedTasks = false;
    std::optional<QString> m_completedTasksDeletionErrorMessage;
    std::optional<QUuid> m_deletingProjectId;
    std::optional<QUuid> m_deletingListId;
    QUuid m_userId = QUuid::createUuid();

    // Account loads begun; the latest one ends loading.
    quint64 m_accountLoads = 0;
    // Moves on when an account load begins and when its use cases are
    // applied: refreshes begun before end unapplied.
    quint64 m_useCaseGeneration = 0;
    quint64 m_workspaceLoads = 0;
    quint64 m_detailLoads = 0;
    // Per project (lists) and per list (tasks): the latest load begun.
    QHash<QUuid, quint64> m_listLoads;
    QHash<QUuid, quint64> m_taskLoads;
    bool m_started = false;
    ProjectsSidebarModel m_sidebar;
    AddQueue m_adds;
};

} // namespace tollis::app
