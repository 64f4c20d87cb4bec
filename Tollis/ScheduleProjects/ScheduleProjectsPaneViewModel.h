#pragma once

#include "AddQueue.h"
#include "AddRefusal.h"
#include "CalendarContext.h"
#include "DailyTaskController.h"
#include "DailyTaskSectionModel.h"
#include "PendingAction.h"
#include "ProjectWithDefaultListEntity.h"
#include "ProjectsController.h"
#include "ScheduleProjectSectionsModel.h"
#include "TaskAccountWiring.h"
#include "TaskArray.h"
#include "TaskItem.h"
#include "TasksController.h"

#include <DailyTasksApplication.h>
#include <EisenhowerTagEnum.h>
#include <ProjectsApplication.h>
#include <TaskListsApplication.h>
#include <TasksApplication.h>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace tollis::app {

// The schedule's projects pane: the current account's task use cases, every
// project with its display list and that list's tasks, which sections are
// open, the selected day's daily tasks and whether that day is a rest day,
// and the deletion of a list's completed tasks with its confirmation and
// its error. One object lives as long as the pane; the host sets
// `selectedDate` whenever the user picks another day.
//
// On a rest day (a day outside the locale's working week, or one with a
// holiday mark) only the projects shown every day stay open. Every change
// goes through a task or daily-task controller built afresh from the use
// cases, whose hook reloads only what it touched: one project's entry or
// the day's daily tasks.
//
// Loads run off the main thread and are applied here only while current: a
// result for a previous account, for a day no longer selected, or for an
// entry that is gone is dropped, and nothing is written once the pane is.
class ScheduleProjectsPaneViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isWorkspaceEmpty READ isWorkspaceEmpty NOTIFY workspaceChanged)
    Q_PROPERTY(tollis::app::ScheduleProjectSectionsModel *sections READ sections CONSTANT)
    Q_PROPERTY(tollis::app::DailyTaskSectionModel *dailyTasks READ dailyTaskSection CONSTANT)
    Q_PROPERTY(bool hasCompletedTasksPendingDeletion READ hasCompletedTasksPendingDeletion NOTIFY
                   completedTasksPendingDeletionChanged)
    // The confirmation's question with the number of tasks.
    Q_PROPERTY(QString completedTasksDeletionTitle READ completedTasksDeletionTitle NOTIFY completedTasksPendingDeletionChanged)
    Q_PROPERTY(bool isDeletingCompletedTasks READ isDeletingCompletedTasks NOTIFY isDeletingCompletedTasksChanged)
    // Shown while an error text is held; writing false dismisses the text,
    // writing true changes nothing.
    Q_PROPERTY(bool isCompletedTasksDeletionErrorShown READ isCompletedTasksDeletionErrorShown WRITE
                   setCompletedTasksDeletionErrorShown NOTIFY completedTasksDeletionErrorChanged)
    Q_PROPERTY(QString completedTasksDeletionErrorMessage READ completedTasksDeletionErrorText NOTIFY
                   completedTasksDeletionErrorChanged)

public:
    explicit ScheduleProjectsPaneViewModel(QObject *parent = nullptr);
    ~ScheduleProjectsPaneViewModel() override;

    // ---- state
    [[nodiscard]] QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime &date);
    // The calendar every day is computed in (the user's when made); tests
    // pin theirs before start().
    [[nodiscard]] const CalendarContext &calendar() const { return m_calendar; }
    void setCalendar(CalendarContext calendar) { m_calendar = std::move(calendar); }

    [[nodiscard]] bool hasApplications() const { return m_useCases.has_value(); }
    [[nodiscard]] QUuid userId() const { return m_userId; }
    [[nodiscard]] const QList<ProjectWithDefaultListEntity> &workspace() const { return m_workspace; }
    [[nodiscard]] bool isWorkspaceEmpty() const { return m_workspace.isEmpty(); }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const QSet<QUuid> &expandedProjectIds() const { return m_expandedProjectIds; }
    [[nodiscard]] const QList<tasks::DailyTaskEntity> &dailyTasks() const { return m_dailyTasks.tasks(); }
    [[nodiscard]] bool isHolidaySelectedDate() const { return m_isHolidaySelectedDate; }
    [[nodiscard]] bool isRestDay() const;
    [[nodiscard]] QSet<QUuid> everyDayProjectIds() const;
    [[nodiscard]] ScheduleProjectSectionsModel *sections() { return &m_sections; }
    // Day jobs that ran to their end (tests wait on it).
    [[nodiscard]] int finishedDayJobs() const { return m_finishedDayJobs; }
    [[nodiscard]] DailyTaskSectionModel *dailyTaskSection() { return &m_dailyTasks; }

    [[nodiscard]] const std::optional<QList<tasks::TaskEntity>> &completedTasksPendingDeletion() const
    {
        return m_completedTasksPendingDeletion;
    }
    [[nodiscard]] bool hasCompletedTasksPendingDeletion() const { return m_completedTasksPendingDeletion.has_value(); }
    [[nodiscard]] QString completedTasksDeletionTitle() const;
    [[nodiscard]] bool isDeletingCompletedTasks() const { return m_isDeletingCompletedTasks; }
    [[nodiscard]] const std::optional<QString> &completedTasksDeletionErrorMessage() const
    {
        return m_completedTasksDeletionErrorMessage;
    }
    [[nodiscard]] bool isCompletedTasksDeletionErrorShown() const { return m_completedTasksDeletionErrorMessage.has_value(); }
    void setCompletedTasksDeletionErrorShown(bool shown);
    [[nodiscard]] QString completedTasksDeletionErrorText() const { return m_completedTasksDeletionErrorMessage.value_or(QString()); }

    // The display list of a project's lists: the first marked default, else
    // the only one, else none.
    [[nodiscard]] static std::optional<tasks::TaskListEntity> resolveDisplayList(const QList<tasks::TaskListEntity> &lists);

    // ---- controllers, absent while the use cases are
    [[nodiscard]] std::optional<ProjectsController> projectsController();
    [[nodiscard]] std::optional<TasksController> tasksController();
    [[nodiscard]] std::optional<DailyTaskController> dailyTaskController();

    // ---- loading
    // The pane came on screen: the load job (unless use cases are loaded)
    // and the day job. Later date changes start a day job of their own.
    Q_INVOKABLE void start();
    // The first load and the reload on userAccountDidChange.
    QCoro::Task<> loadAccount();
    QCoro::Task<> loadApplications();
    QCoro::Task<> refreshWorkspace();
    QCoro::Task<> refreshProjectTasks(QUuid prjId, QUuid talId);
    QCoro::Task<> refreshDailyTasks();
    QCoro::Task<> refreshRestDayState();
    // The day job: the rest-day state, then the day's daily tasks.
    QCoro::Task<> runDayJob();
    void applyRestDayCollapse();

    // ---- actions (C++)
    QCoro::Task<> toggleTaskDone(tasks::TaskEntity task, bool isDone);
    QCoro::Task<> renameTask(tasks::TaskEntity task, QString title);
    void deleteTask(const tasks::TaskEntity &task);
    void setTaskEisenhowerTag(const tasks::TaskEntity &task, std::optional<tasks::EisenhowerTagEnum> tag);
    QCoro::Task<> addTask(ProjectWithDefaultListEntity entry, QString title);
    QCoro::Task<> toggleDailyTaskDone(tasks::DailyTaskEntity task, bool isDone);
    QCoro::Task<> renameDailyTask(tasks::DailyTaskEntity task, QString title);
    void deleteDailyTask(const tasks::DailyTaskEntity &task);
    QCoro::Task<> addDailyTask(QString title);
    void requestDeleteAllCompleted(const QList<tasks::TaskEntity> &tasks);
    void setProjectExpanded(const QUuid &projectId, bool expanded);

    // ---- actions (the views); asynchronous ones finish `action` once the
    // reload they cause has ended. Adds run one after another, in the order
    // typed; an add without use cases refuses its action with the reason, so
    // the add row keeps the name.
    Q_INVOKABLE void toggleTaskDone(const tollis::app::TaskItem &task, bool isDone, tollis::app::PendingAction *action);
    Q_INVOKABLE void renameTask(const tollis::app::TaskItem &task, const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void deleteTask(const tollis::app::TaskItem &task);
    // `quadrant` is an EisenhowerQuadrant; None clears the task's.
    Q_INVOKABLE void setTaskEisenhowerTag(const tollis::app::TaskItem &task, int quadrant);
    // Adds to the display list of the project shown under this id.
    Q_INVOKABLE void addTask(const QString &projectId, const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void requestDeleteAllCompleted(const tollis::app::TaskArray &tasks);
    // A daily row's toggle: asks for the opposite of the shown state and
    // marks the row busy until the day has reloaded.
    Q_INVOKABLE void toggleDailyTaskDone(const QString &taskId);
    Q_INVOKABLE void renameDailyTask(const QString &taskId, const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void deleteDailyTask(const QString &taskId);
    Q_INVOKABLE void addDailyTask(const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void setDailyTaskEditing(const QString &taskId, bool editing);

    // ---- the confirmation
    Q_INVOKABLE void confirmDeleteAllCompletedTasks();
    Q_INVOKABLE void cancelDeleteAllCompletedTasks();

Q_SIGNALS:
    void selectedDateChanged();
    void isLoadingChanged();
    void workspaceChanged();
    void completedTasksPendingDeletionChanged();
    void isDeletingCompletedTasksChanged();
    void completedTasksDeletionErrorChanged();

private:
    struct UseCases
    {
        tasks::ProjectsApplication projects;
        tasks::TaskListsApplication taskLists;
        tasks::TasksApplication tasks;
        tasks::DailyTasksApplication dailyTasks;
        // The user these serve.
        QUuid userId;
    };

    void applyAccount(const TaskAccountWiring::Loaded &loaded);
    [[nodiscard]] bool refusedWithoutUseCases(PendingAction *action) const
    {
        return app::refusedWithoutUseCases(m_useCases.has_value(), m_accountStop, action);
    }
    void setLoading(bool loading);
    void setWorkspace(QList<ProjectWithDefaultListEntity> workspace);
    void setExpandedProjectIds(QSet<QUuid> ids);
    void setCompletedTasksPending(std::optional<QList<tasks::TaskEntity>> tasks);
    void setDeletingCompletedTasks(bool deleting);
    void setCompletedTasksDeletionError(std::optional<QString> message);
    [[nodiscard]] bool isSameDay(const QDateTime &a, const QDateTime &b) const;
    [[nodiscard]] ProjectWithDefaultListEntity *entryOf(const QUuid &prjId);
    QCoro::Task<> runDeleteTask(tasks::TaskEntity task);
    QCoro::Task<> runSetEisenhowerTag(tasks::TaskEntity task, std::optional<tasks::EisenhowerTagEnum> tag);
    QCoro::Task<> runDeleteDailyTask(tasks::DailyTaskEntity task);
    QCoro::Task<> runToggleDailyTask(tasks::DailyTaskEntity task);
    QCoro::Task<> runDeleteAllCompleted(TasksController controller, QList<tasks::TaskEntity> tasks, quint64 request);

    QDateTime m_selectedDate;
    CalendarContext m_calendar = CalendarContext::current();
    std::optional<UseCases> m_useCases;
    // Where the last account load stopped; absent before the first ends.
    std::optional<TaskAccountWiring::Stop> m_accountStop;
    QUuid m_userId = QUuid::createUuid();
    QList<ProjectWithDefaultListEntity> m_workspace;
    bool m_isLoading = true;
    QSet<QUuid> m_expandedProjectIds;
    bool m_isHolidaySelectedDate = false;
    std::optional<QList<tasks::TaskEntity>> m_completedTasksPendingDeletion;
    bool m_isDeletingCompletedTasks = false;
    std::optional<QString> m_completedTasksDeletionErrorMessage;

    bool m_started = false;
    // Account loads begun; the latest one ends loading.
    quint64 m_accountLoads = 0;
    // Moves on whenever the use cases change: loads begun with the previous
    // ones end unapplied.
    quint64 m_useCaseGeneration = 0;
    quint64 m_workspaceLoads = 0;
    quint64 m_dailyLoads = 0;
    quint64 m_dayJobs = 0;
    int m_finishedDayJobs = 0;
    // Per project: the latest partial load begun.
    QHash<QUuid, quint64> m_entryLoads;
    // Which request for a bulk deletion is pending: a deletion that ends
    // clears the confirmation only while it is still its own.
    quint64 m_deletionRequests = 0;

    ScheduleProjectSectionsModel m_sections;
    DailyTaskSectionModel m_dailyTasks;
    AddQueue m_adds;
};

} // namespace tollis::app
