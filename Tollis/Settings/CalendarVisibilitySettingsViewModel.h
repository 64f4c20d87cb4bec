#pragma once

#include "CalendarVisibilityRowsModel.h"

#include <EventKitAccountCalendarsEntity.h>

#include <QObject>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

namespace tollis::app {

// The state of the calendars tab of the settings sheet: the calendar
// accounts with their calendars, which calendars are hidden and which may
// have alarms, and the default calendar for new events.
//
// Its source of truth is the stores (the hidden-calendars file, the
// alarm-enabled set, the default calendar), read off the main thread when
// the pane comes on screen, after the calendar listing. Nothing is listed
// without a registered calendar account (enabled or not); a user signed in
// with Google finds the application's own calendar last. A stored default
// naming that calendar is removed by the load; nothing else is stored by
// opening the pane. Every switch and every choice is handed to
// CalendarVisibilityWriter, which stores it against the stored value; the
// pane follows what the writer stored, from itself or from any other pane,
// and the delayed removal from the alarm set after a calendar is hidden.
class CalendarVisibilitySettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY accountsChanged)
    Q_PROPERTY(CalendarVisibilityRowsModel *rows READ rows CONSTANT)
    // The menu of the default calendar: `selectableDefaultCalendars`, with
    // the roles "title" and "calendarId".
    Q_PROPERTY(QAbstractItemModel *defaultCalendars READ defaultCalendars CONSTANT)
    // The menu's row of the default calendar; -1 when there is none or it
    // names no calendar in the menu.
    Q_PROPERTY(int defaultCalendarIndex READ defaultCalendarIndex NOTIFY defaultCalendarChanged)
    Q_PROPERTY(int toggleColumnWidth READ toggleColumnWidth CONSTANT)

public:
    explicit CalendarVisibilitySettingsViewModel(QObject *parent = nullptr);
    ~CalendarVisibilitySettingsViewModel() override;

    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isEmpty() const { return m_accounts.isEmpty(); }
    [[nodiscard]] CalendarVisibilityRowsModel *rows() { return &m_rows; }
    [[nodiscard]] QAbstractItemModel *defaultCalendars() { return &m_defaultCalendars; }
    [[nodiscard]] int defaultCalendarIndex() const;
    [[nodiscard]] static int toggleColumnWidth() { return 56; }

    [[nodiscard]] const QList<meetings::EventKitAccountCalendarsEntity> &accounts() const { return m_accounts; }
    [[nodiscard]] const QSet<QString> &hiddenIdentifiers() const { return m_hiddenIdentifiers; }
    [[nodiscard]] const QSet<QString> &alarmEnabledIdentifiers() const { return m_alarmEnabledIdentifiers; }
    [[nodiscard]] const std::optional<QString> &defaultIdentifier() const { return m_defaultIdentifier; }
    // Every calendar of every account, in order.
    [[nodiscard]] QList<meetings::EventKitCalendarInfoEntity> allCalendars() const;
    // allCalendars() without the application's own calendar.
    [[nodiscard]] QList<meetings::EventKitCalendarInfoEntity> selectableDefaultCalendars() const;
    // The application's own calendar as an account, in the default meeting
    // colour of the appearance in force.
    [[nodiscard]] static meetings::EventKitAccountCalendarsEntity nativeCalendarAccount();

    // The pane came on screen: the calendars load.
    Q_INVOKABLE void start();
    // The activate switch of a calendar.
    Q_INVOKABLE void setCalendarShown(const QString &calendarId, bool shown);
    // The alarm switch of a calendar.
    Q_INVOKABLE void setAlarmEnabled(const QString &calendarId, bool enabled);
    // The menu: the calendar at `index` of defaultCalendars.
    Q_INVOKABLE void chooseDefaultCalendar(int index);

Q_SIGNALS:
    void isLoadingChanged();
    void accountsChanged();
    void defaultCalendarChanged();
    // A load ended and shows (tests wait for it).
    void loaded();
    // A write this pane asked for was stored.
    void writeFinished();

private:
    QCoro::Task<> loadCalendars();
    QCoro::Task<> writeHidden(QString calendarId, bool shown);
    QCoro::Task<> writeAlarmEnabled(QString calendarId, bool enabled);
    void applyHidden(const QSet<QString> &hidden);
    void applyAlarmEnabled(const QSet<QString> &alarmEnabled);
    void setDefaultIdentifier(const std::optional<QString> &identifier);

    QList<meetings::EventKitAccountCalendarsEntity> m_accounts;
    QSet<QString> m_hiddenIdentifiers;
    QSet<QString> m_alarmEnabledIdentifiers;
    std::optional<QString> m_defaultIdentifier;
    bool m_isLoading = true;
    CalendarVisibilityRowsModel m_rows;
    QSortFilterProxyModel m_defaultCalendars;
    // This pane's writes not yet stored: while some are, the pane shows its
    // own choices rather than a stored set that does not hold them yet.
    int m_pendingHiddenWrites = 0;
    int m_pendingAlarmWrites = 0;
    quint64 m_loadGeneration = 0;
};

} // namespace tollis::app
