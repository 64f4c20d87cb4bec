/*
 * Builds the flat row list for calendar visibility settings. Each account becomes a header row
 * followed by one row per calendar. Each calendar's shown and alarm flags come from two sets of
 * calendar ids. setAccounts rebuilds all rows inside a model reset. setHidden and setAlarmEnabled
 * rewrite a single flag on calendar rows only, and emit dataChanged just for the rows whose value
 * flips. rowOfCalendar maps a calendar id back to its row.
 */
#include "CalendarVisibilityRowsModel.h"

#include <MeetConfigEnum.h>

#include <QLoggingCategory>

namespace tollis::app {

namespace {
Q_LOGGING_CATEGORY(lcRows, "tollis.settings.calendars")
}

CalendarVisibilityRowsModel::CalendarVisibilityRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int CalendarVisibilityRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CalendarVisibilityRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const bool isCalendar = row.kind == RowKind::Calendar;
    switch (role) {
    case KindRole:
        // Sent as the enum's integer value.
        return static_cast<int>(row.kind);
    case RowIdRole:
        return row.rowId;
    case Qt::DisplayRole:
    case TitleRole:
        return row.title;
    case ColorHexRole:
        return row.colorHex;
    case CalendarIdRole:
        // Account rows hold an account id in rowId, so they report an empty calendarId.
        return isCalendar ? row.rowId : QString();
    case IsShownRole:
        return row.isShown;
    case IsAlarmEnabledRole:
        return row.isAlarmEnabled;
    case IsSelectableDefaultRole:
        // False for account rows and for the row whose id equals nativeCalendarIdentifier.
        return isCalendar && row.rowId != meetings::MeetConfigEnum::nativeCalendarIdentifier;
    default:
        qCWarning(lcRows) << "unknown role" << role;
        return {};
    }
}

QHash<int, QByteArray> CalendarVisibilityRowsModel::roleNames() const
{
    return {
        {Qt::DisplayRole, "display"},
        {KindRole, "kind"},
        {RowIdRole, "rowId"},
        {TitleRole, "title"},
        {ColorHexRole, "colorHex"},
        {CalendarIdRole, "calendarId"},
        {IsShownRole, "isShown"},
        {IsAlarmEnabledRole, "isAlarmEnabled"},
        {IsSelectableDefaultRole, "isSelectableDefault"},
    };
}

void CalendarVisibilityRowsModel::setAccounts(const QList<meetings::EventKitAccountCalendarsEntity> &accounts,
                                              const QSet<QString> &hidden, const QSet<QString> &alarmEnabled)
{
    beginResetModel();
    m_rows.clear();
    for (const meetings::EventKitAccountCalendarsEntity &account : accounts) {
        // Account rows are fixed as shown and without alarm; updateFlags skips them, so these
        // values never change after the reset.
        m_rows.append({RowKind::Account, account.eacId, account.eacAccountTitle, {}, true, false});
        for (const meetings::EventKitCalendarInfoEntity &calendar : account.eacCalendars) {
            m_rows.append({RowKind::Calendar, calendar.eciId, calendar.eciTitle, calendar.eciColorHex,
                           !hidden.contains(calendar.eciId), alarmEnabled.contains(calendar.eciId)});
        }
    }
    endResetModel();
}

void CalendarVisibilityRowsModel::setHidden(const QSet<QString> &hidden)
{
    // With inSetMeans false, an id in hidden means not shown: a shown calendar whose id appears in
    // hidden becomes hidden and emits one dataChanged.
    updateFlags(&Row::isShown, hidden, false, IsShownRole);
}

void CalendarVisibilityRowsModel::setAlarmEnabled(const QSet<QString> &alarmEnabled)
{
    updateFlags(&Row::isAlarmEnabled, alarmEnabled, true, IsAlarmEnabledRole);
}

void CalendarVisibilityRowsModel::updateFlags(bool Row::*flag, const QSet<QString> &ids, bool inSetMeans, int role)
{
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        if (row.kind != RowKind::Calendar)
            continue;
        // The new flag is membership compared against inSetMeans. For alarms, an id in the set
        // gives true. For hidden, an id outside the set gives false == false, so the row is shown.
        const bool value = ids.contains(row.rowId) == inSetMeans;
        // Unchanged rows emit nothing, so views repaint only the rows that flipped.
        if (row.*flag == value)
            continue;
        row.*flag = value;
        const QModelIndex changed = index(i);
        Q_EMIT dataChanged(changed, changed, {role});
    }
}

int CalendarVisibilityRowsModel::rowOfCalendar(const QString &calendarId) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == RowKind::Calendar && m_rows.at(i).rowId == calendarId)
            return i;
    }
    // -1 when no calendar row has this id, including when only an account row carries it.
    return -1;
}

} // namespace tollis::app
