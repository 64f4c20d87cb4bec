#pragma once

#include <EventKitAccountCalendarsEntity.h>

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The rows of the calendars tab: for each account, in the order listed, a
// title row followed by one row per calendar, each with its colour and
// whether it is shown and may have alarms. A new listing resets the rows;
// a change of the hidden or the alarm-enabled set changes only the rows it
// concerns.
class CalendarVisibilityRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows belong to CalendarVisibilitySettingsViewModel")

public:
    enum class RowKind { Account, Calendar };
    Q_ENUM(RowKind)

    enum Role {
        KindRole = Qt::UserRole + 1,
        // The account's identifier on its title row, the calendar's on a
        // calendar row: unique within the list.
        RowIdRole,
        TitleRole,
        // The calendar's colour text ("#RRGGBB"), drawn with AppColor.hex().
        ColorHexRole,
        CalendarIdRole,
        IsShownRole,
        IsAlarmEnabledRole,
        // A calendar the default-calendar menu offers (every one but the
        // application's own).
        IsSelectableDefaultRole,
    };
    Q_ENUM(Role)

    explicit CalendarVisibilityRowsModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void setAccounts(const QList<meetings::EventKitAccountCalendarsEntity> &accounts, const QSet<QString> &hidden,
                     const QSet<QString> &alarmEnabled);
    void setHidden(const QSet<QString> &hidden);
    void setAlarmEnabled(const QSet<QString> &alarmEnabled);

    // The row of a calendar; -1 when it is not listed.
    [[nodiscard]] int rowOfCalendar(const QString &calendarId) const;

private:
    struct Row
    {
        RowKind kind = RowKind::Account;
        QString rowId;
        QString title;
        QString colorHex;
        bool isShown = true;
        bool isAlarmEnabled = false;
    };

    // Sets the flag of every calendar row to whether its id is in `ids`
    // (inverted for the hidden set) and announces the rows that changed.
    void updateFlags(bool Row::*flag, const QSet<QString> &ids, bool inSetMeans, int role);

    QList<Row> m_rows;
};

} // namespace tollis::app
