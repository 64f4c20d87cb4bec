/*
 * Derives what the detail pane shows from the selection handed in, and forwards pane actions to
 * the host as request signals. setSelection is the only place the selection changes: it applies
 * the opening rule to the expanded set and then refeeds the overview model. That model always gets
 * the current lists together with the expanded set. Names, content and the shown list's tasks are
 * computed from the selection on each read. Actions addressed by list identifier are resolved
 * against the shown project's lists through overviewList.
 */
#include "TasksDetailPaneState.h"

#include "TaskRowsModel.h"

#include <UUIDText.h>

namespace tollis::app {

TasksDetailPaneState::TasksDetailPaneState(QObject *parent)
    : QObject(parent)
    , m_overview(new ProjectOverviewModel(this))
{
}

void TasksDetailPaneState::setSelection(const ProjectsDetailSelectionEnum &selection)
{
    // Content is captured first, so contentChanged fires only when the kind of content changes:
    // list to project, yes; project A to project B, no.
    const Content before = content();
    const ProjectsDetailSelectionEnum::Project *shownProject = m_selection.asProject();
    const ProjectsDetailSelectionEnum::Project *project = selection.asProject();
    // A reload of project A keeps a section the user closed closed. Switching to B, or going from
    // a list back to A, opens every list then present.
    const bool beginsShowing = project && (!shownProject || shownProject->project.prjId != project->project.prjId);

    m_selection = selection;
    if (project) {
        if (beginsShowing) {
            // Identities are only ever added here, so those of earlier projects stay in the set.
            for (const TaskListWithTasksEntity &list : project->lists)
                m_expandedOverviewListIds.insert(list.id());
        }
        m_overview->setLists(project->lists, m_expandedOverviewListIds);
    } else {
        // Leaving the overview empties the model but keeps the expanded set for the next showing.
        m_overview->setLists({}, m_expandedOverviewListIds);
    }
    // Fires on every call, even for an equal selection, since names and listTasks notify through
    // it.
    Q_EMIT selectionChanged();
    if (content() != before)
        Q_EMIT contentChanged();
}

TasksDetailPaneState::Content TasksDetailPaneState::content() const
{
    if (m_selection.asList())
        return Content::List;
    if (m_selection.asProject())
        return Content::Project;
    return Content::Nothing;
}

QString TasksDetailPaneState::projectName() const
{
    // A list selection also carries its project, so the breadcrumb name exists for both kinds.
    if (const auto *list = m_selection.asList())
        return singleLine(list->project.prjName);
    if (const auto *project = m_selection.asProject())
        return singleLine(project->project.prjName);
    return {};
}

QString TasksDetailPaneState::listName() const
{
    const auto *list = m_selection.asList();
    return list ? singleLine(list->list.talName) : QString();
}

TaskArray TasksDetailPaneState::listTasks() const
{
    const auto *list = m_selection.asList();
    return list ? TaskArray(list->tasks) : TaskArray();
}

void TasksDetailPaneState::setTaskListViewMode(TaskListViewModeEnum mode)
{
    if (m_taskListViewMode == mode)
        return;
    m_taskListViewMode = mode;
    Q_EMIT taskListViewModeChanged();
}

QVariantList TasksDetailPaneState::viewModes() const
{
    QVariantList modes;
    // Plain numbers in allCases order, matching the viewModes property's form.
    for (const TaskListViewModeEnum mode : TaskListViewMode::allCases)
        modes.append(static_cast<int>(mode));
    return modes;
}

QString TasksDetailPaneState::viewModeTitleKey(TaskListViewModeEnum mode) const
{
    return TaskListViewMode::titleKey(mode);
}

void TasksDetailPaneState::setOverviewListExpanded(const QString &listId, bool expanded)
{
    const auto id = tasks::UUIDText::parse(listId);
    // An identifier that does not parse, or a state already set, returns before the model is
    // refed.
    if (!id || expanded == m_expandedOverviewListIds.contains(*id))
        return;
    if (expanded)
        m_expandedOverviewListIds.insert(*id);
    else
        m_expandedOverviewListIds.remove(*id);
    // With no project shown the set still changes, and the model is refed with an empty list.
    const auto *project = m_selection.asProject();
    m_overview->setLists(project ? project->lists : QList<TaskListWithTasksEntity>(), m_expandedOverviewListIds);
}

void TasksDetailPaneState::selectShownProject()
{
    // Only a list selection has a project to go up to; otherwise nothing is asked.
    if (const auto *list = m_selection.asList())
        Q_EMIT selectProjectRequested(ProjectItem(list->project));
}

void TasksDetailPaneState::addTaskToShownList(const QString &title, PendingAction *action)
{
    if (const auto *list = m_selection.asList())
        Q_EMIT addTaskRequested(TaskListItem(list->list), title, action);
    else if (action)
        action->finish();
}

const TaskListWithTasksEntity *TasksDetailPaneState::overviewList(const QString &listId) const
{
    const auto *project = m_selection.asProject();
    const auto id = tasks::UUIDText::parse(listId);
    // Overview actions resolve only while a project is shown; the pointer refers into m_selection
    // and is valid until the next setSelection.
    if (!project || !id)
        return nullptr;
    for (const TaskListWithTasksEntity &list : project->lists) {
        if (list.id() == *id)
            return &list;
    }
    return nullptr;
}

void TasksDetailPaneState::addTaskToList(const QString &listId, const QString &title, PendingAction *action)
{
    if (const TaskListWithTasksEntity *list = overviewList(listId))
        Q_EMIT addTaskRequested(TaskListItem(list->taskList), title, action);
    else if (action)
        action->finish();
}

void TasksDetailPaneState::deleteList(const QString &listId)
{
    if (const TaskListWithTasksEntity *list = overviewList(listId))
        Q_EMIT deleteListRequested(TaskListItem(list->taskList));
}

} // namespace tollis::app
