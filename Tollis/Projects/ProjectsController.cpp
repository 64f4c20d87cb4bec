/*
 * Turns the screen's project actions into project use case calls. Reads go through
 * taskcontrollers::readList. Every write builds or edits a ProjectEntity and hands a one-argument
 * call to change(). change() runs that call through taskcontrollers::change with the stored
 * onSaved, logs a failing ResultEntity under a label naming the operation, and drops the result.
 */
#include "ProjectsController.h"

#include "FailureLogger.h"
#include "TaskControllerSupport.h"

namespace tollis::app {

using tasks::ProjectEntity;
using tasks::ProjectsApplication;
using tasks::ResultEntity;

ProjectsController::ProjectsController(ProjectsApplication application, OnSaved onSaved)
    : m_application(std::move(application))
    , m_onSaved(std::move(onSaved))
{
}

QCoro::Task<QList<ProjectEntity>> ProjectsController::getAllProjects(QUuid userId) const
{
    // The lambda captures a copy of m_application and the user id by value, so the read does not
    // reach back into this controller once it has started.
    return taskcontrollers::readList<ProjectEntity>([application = m_application, userId] { return application.getAllProjects(userId); });
}

QCoro::Task<> ProjectsController::add(QUuid userId, QString name, QString description) const
{
    // The id is fresh on each call, so two adds with the same name make two projects. The
    // every-day flag always starts off.
    const ProjectEntity project{.prjId = QUuid::createUuid(),
                                .prjUserId = userId,
                                .prjName = std::move(name),
                                .prjDescription = std::move(description),
                                .prjShowEveryDay = false};
    // The record is captured by value into the call. The context string is only the label that a
    // failure log starts with.
    return change(QStringLiteral("ProjectsController.add"),
                  [project](const ProjectsApplication &application) { return application.newProject(project); });
}

QCoro::Task<> ProjectsController::update(ProjectEntity project, QString name, QString description) const
{
    // The parameter is a by-value copy, so the caller's record is untouched. Id, user and
    // every-day flag go to updateProject exactly as handed in.
    project.prjName = std::move(name);
    project.prjDescription = std::move(description);
    return change(QStringLiteral("ProjectsController.update"),
                  [project](const ProjectsApplication &application) { return application.updateProject(project); });
}

QCoro::Task<> ProjectsController::setShowEveryDay(ProjectEntity project, bool showEveryDay) const
{
    // Only the flag changes. Name and description are those of the record handed in, so a record
    // older than the store writes its older texts back.
    project.prjShowEveryDay = showEveryDay;
    return change(QStringLiteral("ProjectsController.setShowEveryDay"),
                  [project](const ProjectsApplication &application) { return application.updateProject(project); });
}

QCoro::Task<> ProjectsController::delete_(ProjectEntity project) const
{
    return change(QStringLiteral("ProjectsController.delete"), [project](const ProjectsApplication &application) {
        // Deletion is addressed by the project's id and user id alone; the other fields are not
        // used.
        return application.deleteProject(project.prjId, project.prjUserId);
    });
}

QCoro::Task<> ProjectsController::change(QString context, Call call) const
{
    // ignoringResult turns the change into a plain task, so callers can only await completion. The
    // logging lambda keeps its own copy of the context.
    return taskcontrollers::ignoringResult(taskcontrollers::change<ProjectsApplication>(
        m_application, std::move(call), m_onSaved, [context](const ResultEntity &result) { logIfFailed(result, context); }));
}

void ProjectsController::logIfFailed(const ResultEntity &result, const QString &context)
{
    // A successful result logs nothing.
    if (result.result)
        return;
    // The message is the label plus " failed: " plus the failure text, for example
    // "ProjectsController.add failed: …".
    FailureLogger::log([&] { return context + QStringLiteral(" failed: ") + result.failureText(); });
}

} // namespace tollis::app
