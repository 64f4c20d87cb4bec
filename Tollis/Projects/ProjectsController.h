#pragma once

#include <ProjectEntity.h>
#include <ProjectsApplication.h>

#include <QList>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>

namespace tollis::app {

// Turns a screen's project actions into calls of the project use cases and
// then has the screen reload through `onSaved`. A plain value: screens make
// one from the use cases they loaded whenever they need it (copies share the
// stores). Every operation runs its use case on the worker pool; a change
// then writes a failure to the console through FailureLogger, awaits
// `onSaved` on the calling (main) thread whether it succeeded or not, and
// ends only after that. Nothing is returned to the caller: the reload shows
// what the store holds.
class ProjectsController
{
public:
    using OnSaved = std::function<QCoro::Task<>()>;

    ProjectsController(tasks::ProjectsApplication application, OnSaved onSaved);

    [[nodiscard]] const tasks::ProjectsApplication &application() const { return m_application; }

    // The user's projects in store order; empty when the read fails.
    [[nodiscard]] QCoro::Task<QList<tasks::ProjectEntity>> getAllProjects(QUuid userId) const;
    // A new project (new id, never shown every day) with the texts as given.
    [[nodiscard]] QCoro::Task<> add(QUuid userId, QString name, QString description) const;
    [[nodiscard]] QCoro::Task<> update(tasks::ProjectEntity project, QString name, QString description) const;
    [[nodiscard]] QCoro::Task<> setShowEveryDay(tasks::ProjectEntity project, bool showEveryDay) const;
    [[nodiscard]] QCoro::Task<> delete_(tasks::ProjectEntity project) const;

private:
    using Call = std::function<tasks::ResultEntity(const tasks::ProjectsApplication &)>;
    [[nodiscard]] QCoro::Task<> change(QString context, Call call) const;
    static void logIfFailed(const tasks::ResultEntity &result, const QString &context);

    tasks::ProjectsApplication m_application;
    OnSaved m_onSaved;
};

} // namespace tollis::app
