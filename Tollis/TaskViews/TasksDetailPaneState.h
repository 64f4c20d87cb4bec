#pragma once

#include "PendingAction.h"
#include "ProjectItem.h"
#include "ProjectOverviewModel.h"
#include "ProjectsDetailSelectionEnum.h"
#include "TaskArray.h"
#include "TaskListItem.h"
#include "TaskListViewModeEnum.h"

#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The state of the projects screen's detail pane: what the selection the
// screen hands in shows, how a single list is drawn (kept across
// selections, not saved), and which overview sections show open.
//
// Opening rule: a showing of a project's overview begins when the overview
// comes on screen (after a list, nothing, or at first) and when the shown
// project changes while it stays on screen. A showing adds the identity of
// every list the selection holds at that moment to the open set. Later
// values of the same project (its lists loaded or refreshed) begin none.
// Only the sections' own chevrons take identities out; the set is never
// cleared.
class TasksDetailPaneState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tollis::app::ProjectsDetailSelectionEnum selection READ selection WRITE setSelection NOTIFY
                   selectionChanged)
    Q_PROPERTY(Content content READ content NOTIFY contentChanged)
    // The shown project's and list's names, on one line.
    Q_PROPERTY(QString projectName READ projectName NOTIFY selectionChanged)
    Q_PROPERTY(QString listName READ listName NOTIFY selectionChanged)
    // The shown list's tasks.
    Q_PROPERTY(tollis::app::TaskArray listTasks READ listTasks NOTIFY selectionChanged)
    Q_PROPERTY(tollis::app::ProjectOverviewModel *overview READ overview CONSTANT)
    Q_PROPERTY(tollis::app::tasklistviewmode::TaskListViewModeEnum taskListViewMode READ taskListViewMode WRITE
                   setTaskListViewMode NOTIFY taskListViewModeChanged)
    // The picker's segments, as numbers of TaskListViewModeEnum.
    Q_PROPERTY(QVariantList viewModes READ viewModes CONSTANT)

public:
    enum class Content { Nothing, List, Project };
    Q_ENUM(Content)

    explicit TasksDetailPaneState(QObject *parent = nullptr);

    [[nodiscard]] ProjectsDetailSelectionEnum selection() const { return m_selection; }
    void setSelection(const ProjectsDetailSelectionEnum &selection);
    [[nodiscard]] Content content() const;
    [[nodiscard]] QString projectName() const;
    [[nodiscard]] QString listName() const;
    [[nodiscard]] TaskArray listTasks() const;
    [[nodiscard]] ProjectOverviewModel *overview() const { return m_overview; }
    [[nodiscard]] TaskListViewModeEnum taskListViewMode() const { return m_taskListViewMode; }
    void setTaskListViewMode(TaskListViewModeEnum mode);
    [[nodiscard]] QVariantList viewModes() const;
    Q_INVOKABLE [[nodiscard]] QString viewModeTitleKey(tollis::app::tasklistviewmode::TaskListViewModeEnum mode) const;

    [[nodiscard]] const QSet<QUuid> &expandedOverviewListIds() const { return m_expandedOverviewListIds; }
    // A section's chevron.
    Q_INVOKABLE void setOverviewListExpanded(const QString &listId, bool expanded);

    // The breadcrumb: asks for the shown list's project.
    Q_INVOKABLE void selectShownProject();
    // The add row under the matrix and the list's own add row.
    Q_INVOKABLE void addTaskToShownList(const QString &title, tollis::app::PendingAction *action);
    // An overview section's add row and delete item.
    Q_INVOKABLE void addTaskToList(const QString &listId, const QString &title, tollis::app::PendingAction *action);
    Q_INVOKABLE void deleteList(const QString &listId);

Q_SIGNALS:
    void selectionChanged();
    void contentChanged();
    void taskListViewModeChanged();

    void selectProjectRequested(const tollis::app::ProjectItem &project);
    void addTaskRequested(const tollis::app::TaskListItem &list, const QString &title,
                          tollis::app::PendingAction *action);
    void deleteListRequested(const tollis::app::TaskListItem &list);

private:
    [[nodiscard]] const TaskListWithTasksEntity *overviewList(const QString &listId) const;

    ProjectsDetailSelectionEnum m_selection;
    ProjectOverviewModel *m_overview = nullptr;
    TaskListViewModeEnum m_taskListViewMode = TaskListViewModeEnum::Tasks;
    QSet<QUuid> m_expandedOverviewListIds;
};

} // namespace tollis::app
