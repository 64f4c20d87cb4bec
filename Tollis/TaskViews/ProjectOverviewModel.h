#pragma once

#include "KeyedListModel.h"
#include "TaskListWithTasksEntity.h"

#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// One section of a project's overview: a list with its tasks, and whether
// the section shows open.
struct ProjectOverviewSection
{
    TaskListWithTasksEntity item;
    bool isExpanded = false;

    [[nodiscard]] QUuid key() const { return item.id(); }
};

// The sections of a project's overview in the order of its lists, keyed by
// the list's identity, so a refresh of one list's tasks changes that row
// only and the other sections keep their state. Filled by the detail pane.
class ProjectOverviewModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the tasks detail pane")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ListIdRole = Qt::UserRole + 1,
        // The list's name on one line.
        NameRole,
        IsDefaultRole,
        // The number of open tasks.
        PendingCountRole,
        // The list's tasks as a TaskArray.
        TasksRole,
        IsExpandedRole,
    };
    Q_ENUM(Role)

    explicit ProjectOverviewModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return static_cast<int>(m_sections.size()); }
    [[nodiscard]] const QList<ProjectOverviewSection> &sections() const { return m_sections; }

    // The lists shown, each open when its identity is in `expandedIds`.
    void setLists(const QList<TaskListWithTasksEntity> &lists, const QSet<QUuid> &expandedIds);

Q_SIGNALS:
    void countChanged();

private:
    QList<ProjectOverviewSection> m_sections;
};

// The number of tasks that are not done.
[[nodiscard]] int pendingCount(const QList<tasks::TaskEntity> &tasks);

} // namespace tollis::app
