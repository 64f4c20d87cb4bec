#pragma once

#include <EisenhowerTagEnum.h>
#include <TaskEntity.h>
#include <TasksApplication.h>

#include <QList>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tollis::app {

// Turns a screen's task actions into calls of the task use cases and then
// has the screen reload the list concerned through `onSaved(prjId, talId)`.
// A plain value like ProjectsController: each operation runs on the worker
// pool, awaits `onSaved` on the calling thread whether the change succeeded
// or not, and drops the result; only deleteAllCompleted reports a failure.
class TasksController
{
public:
    using OnSaved = std::function<QCoro::Task<>(QUuid prjId, QUuid talId)>;

    TasksController(tasks::TasksApplication application, OnSaved onSaved);

    [[nodiscard]] const tasks::TasksApplication &application() const { return m_application; }

    // The list's tasks in store order, open and done mixed; empty when the
    // read fails.
    [[nodiscard]] QCoro::Task<QList<tasks::TaskEntity>> getAllTasks(QUuid talId) const;
    // A new open task without due date or quadrant, titled as given.
    [[nodiscard]] QCoro::Task<> add(QUuid prjId, QUuid talId, QString title) const;
    [[nodiscard]] QCoro::Task<> update(tasks::TaskEntity task, QString title) const;
    // Closes (true) or reopens (false) the task: the state asked for, not a
    // flip of the one shown.
    [[nodiscard]] QCoro::Task<> setDone(tasks::TaskEntity task, bool isDone) const;
    // No tag clears the quadrant.
    [[nodiscard]] QCoro::Task<> setEisenhowerTag(tasks::TaskEntity task, std::optional<tasks::EisenhowerTagEnum> tag) const;
    [[nodiscard]] QCoro::Task<> delete_(tasks::TaskEntity task) const;
    // Deletes every done task of the first task's list (the store decides
    // which are done, not the array) and reloads that list. Nothing for an
    // empty array (no call, no reload) or on success; else the error text,
    // once the reload has run.
    [[nodiscard]] QCoro::Task<std::optional<QString>> deleteAllCompleted(QList<tasks::TaskEntity> tasks) const;

private:
    using Call = std::function<tasks::ResultEntity(const tasks::TasksApplication &)>;
    [[nodiscard]] QCoro::Task<tasks::ResultEntity> change(QUuid prjId, QUuid talId, Call call) const;
    static QCoro::Task<std::optional<QString>> errorText(QCoro::Task<tasks::ResultEntity> changing);
    static QCoro::Task<std::optional<QString>> noError();

    tasks::TasksApplication m_application;
    OnSaved m_onSaved;
};

} // namespace tollis::app
