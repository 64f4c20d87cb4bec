/*
 * Wraps one project entity as a read-only QML value type that gives the project's identity as text
 * and its name, while C++ keeps the whole entity through entity().
 */
#pragma once

#include "TaskItem.h"

#include <ProjectEntity.h>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// One project as the task views hand it to their host.
class ProjectItem
{
    Q_GADGET
    QML_VALUE_TYPE(projectItem)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString name READ name)

public:
    ProjectItem() = default;
    explicit ProjectItem(tasks::ProjectEntity entity)
        : m_entity(std::move(entity))
    {
    }

    [[nodiscard]] const tasks::ProjectEntity &entity() const { return m_entity; }
    [[nodiscard]] QString idText() const { return uuidText(m_entity.prjId); }
    [[nodiscard]] QString name() const { return m_entity.prjName; }

private:
    // A default-made item holds a null project identity, so idText() gives the text of a null
    // QUuid.
    tasks::ProjectEntity m_entity{.prjId = QUuid()};
};

} // namespace tollis::app
