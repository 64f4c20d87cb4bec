/*
 * Serves the sidebar's fixed table of rows to QML as a flat list model. rows() holds one static
 * table, and rowCount and data read it by row index. roleNames gives the names that delegates use
 * for each role. Titles are translated from their id keys each time they are read, and rowForKey
 * turns navigation keys into a target row kept inside the table.
 */
#include "SidebarModel.h"

#include "AppLog.h"

#include <algorithm>
#include <array>

namespace tollis::app {

SidebarModel::SidebarModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

const std::array<SidebarModel::Row, 3> &SidebarModel::rows()
{
    // QT_TRID_NOOP only marks the ids for extraction. data translates them with qtTrId when a
    // title is read.
    static const std::array<Row, 3> table{{
        {SidebarItemEnum::Schedule, QT_TRID_NOOP("sidebar-agenda-link"), "calendar"},
        {SidebarItemEnum::Projects, QT_TRID_NOOP("sidebar-projects-link"), "checklist"},
        {SidebarItemEnum::Bitacora, QT_TRID_NOOP("sidebar-bitacora-link"), "book.closed"},
    }};
    return table;
}

int SidebarModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a child level, and this flat list has none.
    return parent.isValid() ? 0 : int(rows().size());
}

QVariant SidebarModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range or child indexes before at() reads the table.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = rows().at(size_t(index.row()));
    switch (role) {
    case ItemRole:
        return int(row.item);
    // Views that ask for plain display text get the same translated title as TitleRole.
    case Qt::DisplayRole:
    case TitleRole:
        return qtTrId(row.titleKey);
    case TitleKeyRole:
        return QString::fromLatin1(row.titleKey);
    case IconNameRole:
        return QString::fromLatin1(row.iconName);
    default:
        qCWarning(lcApp) << "SidebarModel: unknown role" << role << roleNames().value(role);
        return {};
    }
}

QHash<int, QByteArray> SidebarModel::roleNames() const
{
    return {
        {ItemRole, "item"},
        {TitleRole, "title"},
        {TitleKeyRole, "titleKey"},
        {IconNameRole, "iconName"},
    };
}

int SidebarModel::rowForKey(int row, int key) const
{
    const int last = rowCount() - 1;
    switch (key) {
    case Qt::Key_Up:
        // With three rows, Up from row 0 gives clamp(-1, 0, 2) = 0, so the selection stays put
        // instead of wrapping.
        return std::clamp(row - 1, 0, last);
    case Qt::Key_Down:
        return std::clamp(row + 1, 0, last);
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    default:
        return -1;
    }
}

} // namespace tollis::app
