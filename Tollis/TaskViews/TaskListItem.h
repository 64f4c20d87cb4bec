/*
 * Wraps one task-list entity as a QML value type, so views can hand a list to their host and QML
 * can read its identifier text, name and default flag.
 */
#pragma once

#include "TaskItem.h"

#include <TaskListEntity.h>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// One task list as the task views hand it to their host.
class TaskListItem
{
    Q_GADGET
    QML_VALUE_TYPE(taskListItem)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(QString name READ name)
    Q_PROPERTY(bool isDefault READ isDefault)

public:
    TaskListItem() = default;
    explicit TaskListItem(tasks::TaskListEntity entity)
        : m_entity(std::move(entity))
    {
    }

    [[nodiscard]] const tasks::TaskListEntity &entity() const { return m_entity; }
    // Uses the same canonical identifier text as tasks, so list and task identifiers read alike in
    // QML.
    [[nodiscard]] QString idText() const { return uuidText(m_entity.talId); }
    [[nodiscard]] QString name() const { return m_entity.talName; }
    [[nodiscard]] bool isDefault() const { return m_entity.talIsDefault; }

private:
    tasks::TaskListEntity m_entity{.talId = QUuid()};
};

} // namespace tollis::app
