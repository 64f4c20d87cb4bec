/*
 * A flat QML list model over a list of meetings. rowCount and data index m_meets by row, and
 * roleNames gives the three roles their QML names. The meets property takes either a typed list or
 * a variant that MeetListVariant unpacks. setMeets ignores an equal list; otherwise it passes the
 * old and new lists to the base class's replaceRows and emits meetsChanged, which also drives
 * isEmpty.
 */
#include "AllDayEventsModel.h"

#include "MeetListVariant.h"

#include <QLoggingCategory>

namespace tollis::app {

using meetings::MeetEntity;

namespace {
Q_LOGGING_CATEGORY(lcAllDay, "tollis.schedule.allday")
}

AllDayEventsModel::AllDayEventsModel(QObject *parent)
    : KeyedRowsListModel(parent)
{
}

int AllDayEventsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would be a child level, and this flat list has none.
    return parent.isValid() ? 0 : int(m_meets.size());
}

QVariant AllDayEventsModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes, out-of-range rows and indexes with a parent before m_meets is
    // indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const MeetEntity &meet = m_meets[index.row()];
    switch (Role(role)) {
    case MeetRole:
        return QVariant::fromValue(meet);
    case MetIdRole:
        return meet.metId.toString(QUuid::WithoutBraces);
    case TitleRole:
        return meet.metName;
    }
    // Views routinely ask for built-in roles below Qt::UserRole, so only unknown custom roles are
    // logged.
    if (role >= Qt::UserRole)
        qCWarning(lcAllDay) << "unknown role" << role;
    return {};
}

QHash<int, QByteArray> AllDayEventsModel::roleNames() const
{
    return {{MeetRole, "meet"}, {MetIdRole, "metId"}, {TitleRole, "title"}};
}

void AllDayEventsModel::setMeets(const QList<MeetEntity> &meets)
{
    // With an equal list no rows change and meetsChanged stays quiet.
    if (meets == m_meets)
        return;
    replaceRows(m_meets, meets);
    Q_EMIT meetsChanged();
}

QVariant AllDayEventsModel::meetsVariant() const
{
    return MeetListVariant::fromMeets(m_meets);
}

void AllDayEventsModel::setMeetsVariant(const QVariant &meets)
{
    // The optional is empty when the variant holds no meeting list, and the rows are then left as
    // they are.
    if (const auto list = MeetListVariant::meets(meets))
        setMeets(*list);
}

} // namespace tollis::app
