/*
 * Maps the screen's task-list actions to the TaskListsApplication use cases. Each method builds
 * its entity or call on the calling thread and hands it to the private change. That change runs
 * the call on the worker pool through taskcontrollers::change, awaits onSaved for the project, and
 * drops the answer. Reads go through readList.
 */
#include "TaskListsController.h"

#include "TaskControllerSupport.h"

namespace tollis::app {

using tasks::TaskListEntity;
using tasks::TaskListsApplication;

// onSaved may be empty; change then builds no reload and each operation only runs its call.
TaskListsController::TaskListsController(TaskListsApplication application, OnSaved onSaved)
    : m_application(std::move(application))
    , m_onSaved(std::move(onSaved))
{
}

QCoro::Task<QList<TaskListEntity>> TaskListsController::getAllTaskLists(QUuid prjId) const
{
    // The lambda carries its own copy of the use cases because it runs on a pool thread.
    return taskcontrollers::readList<TaskListEntity>(
        [application = m_application, prjId] { return application.getAllTaskListsByPrjId(prjId); });
}

QCoro::Task<> TaskListsController::add(QUuid prjId, QString name, QString description) const
{
    // A fresh id on each call, so two adds with the same name give two lists.
    const TaskListEntity list{.talId = QUuid::createUuid(),
                              .prjId = prjId,
                              .talName = std::move(name),
                              .talDescription = std::move(description),
                              .talIsDefault = false};
    return change(prjId, [list](const TaskListsApplication &application) { return application.newTaskList(list); });
}

QCoro::Task<> TaskListsController::update(TaskListEntity list, QString name, QString description) const
{
    // Only the texts are replaced; the id, project and default flag go to editTaskList as handed
    // in.
    list.talName = std::move(name);
    list.talDescription = std::move(description);
    return change(list.prjId, [list](const TaskListsApplication &application) { return application.editTaskList(list); });
}

QCoro::Task<> TaskListsController::delete_(TaskListEntity list) const
{
    // Only the id reaches the use case; the project id picks which lists are reloaded.
    return change(list.prjId, [id = list.talId](const TaskListsApplication &application) { return application.deleteTaskList(id); });
}

QCoro::Task<> TaskListsController::setDefault(TaskListEntity list) const
{
    return change(list.prjId, [id = list.talId, prjId = list.prjId](const TaskListsApplication &application) {
        return application.setDefaultTaskList(id, prjId);
    });
}

// Without onSaved the reload stays empty and the await is skipped. ignoringResult drops the
// answer, so a refused change ends like a successful one, after the reload.
QCoro::Task<> TaskListsController::change(QUuid prjId, Call call) const
{
    std::function<QCoro::Task<>()> reload;
    if (m_onSaved)
        reload = [onSaved = m_onSaved, prjId] { return onSaved(prjId); };
    return taskcontrollers::ignoringResult(taskcontrollers::change<TaskListsApplication>(m_application, std::move(call), std::move(reload)));
}

} // namespace tollis::app
