#pragma once

#include "EisenhowerQuadrant.h"

#include <TaskEntity.h>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// One task as the task views hand it to their host: the domain entity as it
// was shown, readable from QML. Hosts written in C++ take entity().
class TaskItem
{
    Q_GADGET
    QML_VALUE_TYPE(taskItem)
    // The identifier in upper-case hyphenated form.
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(bool isDone READ isDone)
    Q_PROPERTY(tollis::app::eisenhower::EisenhowerQuadrant quadrant READ quadrant)

public:
    TaskItem() = default;
    explicit TaskItem(tasks::TaskEntity entity)
        : m_entity(std::move(entity))
    {
    }

    [[nodiscard]] const tasks::TaskEntity &entity() const { return m_entity; }
    [[nodiscard]] QString idText() const;
    [[nodiscard]] QString title() const { return m_entity.tasTitle; }
    [[nodiscard]] bool isDone() const { return m_entity.tasIsDone; }
    [[nodiscard]] EisenhowerQuadrant quadrant() const;

private:
    tasks::TaskEntity m_entity{.tasId = QUuid()};
};

// The canonical text of an identifier that the views show and drag: the
// hyphenated form in upper case, without braces.
[[nodiscard]] QString uuidText(const QUuid &id);

} // namespace tollis::app
