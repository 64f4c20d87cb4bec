#pragma once

#include "KeyedListModel.h"
#include "ProjectWithDefaultListEntity.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tollis::app {

// What a project section's header shows, from its entry alone.
struct ScheduleProjectSectionHeader
{
    // Open tasks of the display list.
    int pendingCount = 0;
    // At least one task, and none open.
    bool isFullyDone = false;
    // The project has a display list, shown as "(name)".
    bool showsListName = false;

    [[nodiscard]] static ScheduleProjectSectionHeader of(const ProjectWithDefaultListEntity &entry);
    friend bool operator==(const ScheduleProjectSectionHeader &, const ScheduleProjectSectionHeader &) = default;
};

// The pane's project sections, one per workspace entry in workspace order,
// with whether each is open. The open flag is a writable role: writing it
// goes to the owner, which changes its set of open projects and hands the
// rows in again.
class ScheduleProjectSectionsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the schedule's projects pane")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProjectIdRole = Qt::UserRole + 1,
        ProjectNameRole,
        ListNameRole,
        HasListRole,
        PendingCountRole,
        IsFullyDoneRole,
        ShowsListNameRole,
        IsExpandedRole,
        // The display list's tasks (a TaskArray).
        TasksRole,
    };
    Q_ENUM(Role)

    using SetExpanded = std::function<void(const QUuid &projectId, bool expanded)>;

    explicit ScheduleProjectSectionsModel(SetExpanded setExpanded, QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    void update(const QList<ProjectWithDefaultListEntity> &workspace, const QSet<QUuid> &expanded);

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        ProjectWithDefaultListEntity entry;
        ScheduleProjectSectionHeader header;
        bool isExpanded = false;

        [[nodiscard]] QUuid key() const { return entry.project.prjId; }
    };

    SetExpanded m_setExpanded;
    QList<Row> m_rows;
};

} // namespace tollis::app
