/*
 * Maps the screen's task actions to the TasksApplication use cases and reloads the list concerned
 * through onSaved(prjId, talId). Unlike TaskListsController, the private change hands back the
 * ResultEntity. Most operations drop it through ignoringResult, while deleteAllCompleted turns it
 * into error text through errorText. noError covers the case where nothing runs at all.
 */
#include "TasksController.h"

#include "TaskControllerSupport.h"

namespace tollis::app {

using tasks::ResultEntity;
using tasks::TaskEntity;
using tasks::TasksApplication;

TasksController::TasksController(TasksApplication application, OnSaved onSaved)
    : m_application(std::move(application))
    , m_onSaved(std::move(onSaved))
{
}

QCoro::Task<QList<TaskEntity>> TasksController::getAllTasks(QUuid talId) const
{
    // The read is keyed by list id alone; a failed read gives an empty list.
    return taskcontrollers::readList<TaskEntity>([application = m_application, talId] { return application.getAllTasksByTalId(talId); });
}

QCoro::Task<> TasksController::add(QUuid prjId, QUuid talId, QString title) const
{
    // A fresh id each time; the task starts open, with no due date and no Eisenhower tag.
    const TaskEntity task{.tasId = QUuid::createUuid(),
                          .prjId = prjId,
                          .talId = talId,
                          .tasTitle = std::move(title),
                          .tasIsDone = false,
                          .tasDueDate = std::nullopt,
                          .tasEisenhowerTag = std::nullopt};
    return taskcontrollers::ignoringResult(
        change(prjId, talId, [task](const TasksApplication &application) { return application.newTask(task); }));
}

QCoro::Task<> TasksController::update(TaskEntity task, QString title) const
{
    // editTask receives the whole record as handed in, with only the title replaced.
    task.tasTitle = std::move(title);
    return taskcontrollers::ignoringResult(
        change(task.prjId, task.talId, [task](const TasksApplication &application) { return application.editTask(task); }));
}

QCoro::Task<> TasksController::setDone(TaskEntity task, bool isDone) const
{
    // The asked state picks the use case: true closes and false reopens. A task that is already
    // done still gets closeTask.
    return taskcontrollers::ignoringResult(change(task.prjId, task.talId, [id = task.tasId, isDone](const TasksApplication &application) {
        return isDone ? application.closeTask(id) : application.openTask(id);
    }));
}

QCoro::Task<> TasksController::setEisenhowerTag(TaskEntity task, std::optional<tasks::EisenhowerTagEnum> tag) const
{
    // std::nullopt clears the tag. The rest of the record goes to editTask as handed in.
    task.tasEisenhowerTag = tag;
    return taskcontrollers::ignoringResult(
        change(task.prjId, task.talId, [task](const TasksApplication &application) { return application.editTask(task); }));
}

QCoro::Task<> TasksController::delete_(TaskEntity task) const
{
    return taskcontrollers::ignoringResult(
        change(task.prjId, task.talId, [id = task.tasId](const TasksApplication &application) { return application.deleteTask(id); }));
}

QCoro::Task<std::optional<QString>> TasksController::deleteAllCompleted(QList<TaskEntity> tasks) const
{
    // An empty array returns at once: change is never built, so no use case is called and no
    // reload is awaited.
    if (tasks.isEmpty())
        return noError();
    // Only the first task's ids are used. For an array mixing two lists, only the first list's
    // done tasks are deleted and only that list is reloaded.
    const TaskEntity &first = tasks.constFirst();
    // talId is copied into the lambda and the ids are passed to change by value, so nothing refers
    // to `tasks` once this returns.
    return errorText(change(first.prjId, first.talId,
                            [talId = first.talId](const TasksApplication &application) { return application.deleteCompletedTasks(talId); }));
}

// Returns the call's result rather than dropping it, so errorText can inspect it after the reload.
QCoro::Task<ResultEntity> TasksController::change(QUuid prjId, QUuid talId, Call call) const
{
    std::function<QCoro::Task<>()> reload;
    if (m_onSaved)
        reload = [onSaved = m_onSaved, prjId, talId] { return onSaved(prjId, talId); };
    return taskcontrollers::change<TasksApplication>(m_application, std::move(call), std::move(reload));
}

QCoro::Task<std::optional<QString>> TasksController::errorText(QCoro::Task<ResultEntity> changing)
{
    // The awaited task includes the reload, so the text comes back only after the list has been
    // read again.
    const ResultEntity result = co_await changing;
    if (result.result)
        co_return std::nullopt;
    co_return result.failureText();
}

// A coroutine, so both branches of deleteAllCompleted can return the same task type.
QCoro::Task<std::optional<QString>> TasksController::noError()
{
    co_return std::nullopt;
}

} // namespace tollis::app
