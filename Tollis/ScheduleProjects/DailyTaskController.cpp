/*
 * Maps each checklist action to one DailyTasksApplication use case wrapped in a lambda. Reads go
 * through taskcontrollers::readList, and every write goes through change, which passes the call
 * and m_onSaved to taskcontrollers::change. Each day value is normalized by startOfDay before it
 * reaches a use case, so filing a task and listing its day use the same instant.
 */
#include "DailyTaskController.h"

#include "TaskControllerSupport.h"

#include <QTimeZone>

namespace tollis::app {

using tasks::DailyTaskEntity;
using tasks::DailyTasksApplication;

DailyTaskController::DailyTaskController(DailyTasksApplication application, OnSaved onSaved)
    : m_application(std::move(application))
    , m_onSaved(std::move(onSaved))
{
}

QDateTime DailyTaskController::startOfDay(const QDateTime &instant)
{
    // Fetched at each call: the user may travel while the pane is open.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Converting to the zone first picks the local date, then takes the start of that date in the
    // same zone; for example, 14:30 local gives 00:00 of that local date.
    return instant.toTimeZone(zone).date().startOfDay(zone);
}

QCoro::Task<QList<DailyTaskEntity>> DailyTaskController::getAllDailyTasks(QUuid userId, QDateTime date) const
{
    return taskcontrollers::readList<DailyTaskEntity>(
        [application = m_application, userId, day = startOfDay(date)] { return application.getAllDailyTasks(userId, day); });
}

QCoro::Task<> DailyTaskController::add(QUuid userId, QDateTime date, QString title) const
{
    const DailyTaskEntity task{.dtaId = QUuid::createUuid(),
                               .dtaUserId = userId,
                               .dtaDate = startOfDay(date),
                               .dtaTitle = std::move(title),
                               .dtaIsDone = false};
    return change([task](const DailyTasksApplication &application) { return application.newDailyTask(task); });
}

QCoro::Task<> DailyTaskController::update(DailyTaskEntity task, QString title) const
{
    task.dtaTitle = std::move(title);
    return change([task](const DailyTasksApplication &application) { return application.editDailyTask(task); });
}

QCoro::Task<> DailyTaskController::setDone(DailyTaskEntity task, bool isDone) const
{
    return change([id = task.dtaId, isDone](const DailyTasksApplication &application) {
        // Only the id and the requested state travel in the lambda, so the task's other fields
        // play no part.
        return isDone ? application.closeDailyTask(id) : application.openDailyTask(id);
    });
}

QCoro::Task<> DailyTaskController::delete_(DailyTaskEntity task) const
{
    return change([id = task.dtaId](const DailyTasksApplication &application) { return application.deleteDailyTask(id); });
}

QCoro::Task<> DailyTaskController::change(Call call) const
{
    return taskcontrollers::ignoringResult(taskcontrollers::change<DailyTasksApplication>(m_application, std::move(call), m_onSaved));
}

} // namespace tollis::app
