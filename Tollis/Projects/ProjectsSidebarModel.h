#pragma once

#include "KeyedListModel.h"
#include "ProjectWithListsEntity.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// What the projects sidebar marks on its rows besides the workspace: the
// open sections, the selection and the deletions that run.
struct ProjectsSidebarMarks
{
    QSet<QUuid> expandedProjectIds;
    std::optional<QUuid> selectedListId;
    std::optional<QUuid> selectedProjectId;
    std::optional<QUuid> deletingProjectId;
    std::optional<QUuid> deletingListId;
};

// One list row of a project's section.
struct TaskListSidebarRow
{
    tasks::TaskListEntity list;
    bool isSelected = false;
    bool isDeleting = false;

    [[nodiscard]] QUuid key() const { return list.talId; }
};

// The task lists of one project's section in the sidebar, keyed by the
// list's id, so a refresh keeps each row (and a name being edited in it).
class TaskListsSidebarModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the projects sidebar model")

public:
    enum Role {
        ListIdRole = Qt::UserRole + 1,
        // The record as a TaskListItem, for the callbacks.
        ListRole,
        // The name as stored.
        NameRole,
        IsDefaultRole,
        IsSelectedRole,
        IsDeletingRole,
    };
    Q_ENUM(Role)

    explicit TaskListsSidebarModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<TaskListSidebarRow> &rows() const { return m_rows; }
    void setRows(QList<TaskListSidebarRow> rows);

private:
    QList<TaskListSidebarRow> m_rows;
};

// One project's section of the sidebar.
struct ProjectSidebarRow
{
    ProjectWithListsEntity entry;
    bool isExpanded = false;
    bool isSelected = false;
    bool isDeleting = false;
    // The section's list rows; owned by the sidebar model.
    TaskListsSidebarModel *lists = nullptr;

    [[nodiscard]] QUuid key() const { return entry.id(); }
};

// The projects sidebar: one row per project of the workspace, in workspace
// order, keyed by the project's id, each with its lists as a model of their
// own. The screen hands in the whole workspace and its marks after every
// change; only rows that differ change, and none is rebuilt, so a section
// keeps its state (a name being edited, a running addition) across reloads.
//
// Marking rules: a section is selected only while no list is selected and
// its project is; a list row is selected or deleting when its id is the one
// selected or deleted; the two flags are independent.
class ProjectsSidebarModel : public KeyedListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the projects screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProjectIdRole = Qt::UserRole + 1,
        // The record as a ProjectItem, for the callbacks.
        ProjectRole,
        // The name as stored.
        NameRole,
        ShowEveryDayRole,
        HasListsRole,
        IsExpandedRole,
        IsSelectedRole,
        IsDeletingRole,
        // The section's TaskListsSidebarModel.
        ListsRole,
    };
    Q_ENUM(Role)

    explicit ProjectsSidebarModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] int count() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] const QList<ProjectSidebarRow> &rows() const { return m_rows; }

    void update(const QList<ProjectWithListsEntity> &workspace, const ProjectsSidebarMarks &marks);

Q_SIGNALS:
    void countChanged();

private:
    QList<ProjectSidebarRow> m_rows;
};

} // namespace tollis::app
