#pragma once

#include <TaskListEntity.h>
#include <TaskListsApplication.h>

#include <QList>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>

namespace tollis::app {

// Turns a screen's task-list actions into calls of the task-list use cases
// and then has the screen reload the lists of the project concerned through
// `onSaved(prjId)`. A plain value like ProjectsController: each operation
// runs on the worker pool, awaits `onSaved` on the calling thread whether
// the change succeeded or not, and drops the result.
class TaskListsController
{
public:
    using OnSaved = std::function<QCoro::Task<>(QUuid prjId)>;

    TaskListsController(tasks::TaskListsApplication application, OnSaved onSaved);

    [[nodiscard]] const tasks::TaskListsApplication &application() const { return m_application; }

    // The project's lists in store order; empty when the read fails.
    [[nodiscard]] QCoro::Task<QList<tasks::TaskListEntity>> getAllTaskLists(QUuid prjId) const;
    // A new list (new id, never the default) with the texts as given.
    [[nodiscard]] QCoro::Task<> add(QUuid prjId, QString name, QString description) const;
    [[nodiscard]] QCoro::Task<> update(tasks::TaskListEntity list, QString name, QString description) const;
    [[nodiscard]] QCoro::Task<> delete_(tasks::TaskListEntity list) const;
    [[nodiscard]] QCoro::Task<> setDefault(tasks::TaskListEntity list) const;

private:
    using Call = std::function<tasks::ResultEntity(const tasks::TaskListsApplication &)>;
    [[nodiscard]] QCoro::Task<> change(QUuid prjId, Call call) const;

    tasks::TaskListsApplication m_application;
    OnSaved m_onSaved;
};

} // namespace tollis::app
