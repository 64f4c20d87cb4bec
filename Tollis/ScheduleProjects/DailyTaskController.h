#pragma once

#include <DailyTaskEntity.h>
#include <DailyTasksApplication.h>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>

namespace tollis::app {

// Turns the daily checklist's actions into calls of the daily-task use
// cases and then has the screen reload the day through `onSaved`. A plain
// value like TasksController: each use case runs on the worker pool, and a
// change awaits `onSaved` on the calling thread once, after the use case
// answered, whatever it answered; a read never runs it.
//
// A day is its local start of day in the zone current at the call: the
// same instant when a task is filed and when its day is listed.
class DailyTaskController
{
public:
    using OnSaved = std::function<QCoro::Task<>()>;

    DailyTaskController(tasks::DailyTasksApplication application, OnSaved onSaved);

    // The day's tasks in store order; empty when the read fails.
    [[nodiscard]] QCoro::Task<QList<tasks::DailyTaskEntity>> getAllDailyTasks(QUuid userId, QDateTime date) const;
    // A new open task on the day of `date`, titled as given (the use case
    // refuses a blank title).
    [[nodiscard]] QCoro::Task<> add(QUuid userId, QDateTime date, QString title) const;
    // The task with the new title; id, user, day and done flag kept.
    [[nodiscard]] QCoro::Task<> update(tasks::DailyTaskEntity task, QString title) const;
    // Closes (true) or reopens (false): the state asked for, not a flip.
    [[nodiscard]] QCoro::Task<> setDone(tasks::DailyTaskEntity task, bool isDone) const;
    [[nodiscard]] QCoro::Task<> delete_(tasks::DailyTaskEntity task) const;

    // The start of `instant`'s day in the system zone as it is now (after a
    // gap at midnight, the first moment that exists).
    [[nodiscard]] static QDateTime startOfDay(const QDateTime &instant);

private:
    using Call = std::function<tasks::ResultEntity(const tasks::DailyTasksApplication &)>;
    [[nodiscard]] QCoro::Task<> change(Call call) const;

    tasks::DailyTasksApplication m_application;
    OnSaved m_onSaved;
};

} // namespace tollis::app
