#pragma once

#include "SidebarItemEnum.h"

#include <MeetAlarmNavigationPayload.h>

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The state of a main window: the chosen sidebar destination and the two
// requests waiting for the schedule screen (a tapped alarm, a day picked in
// the mini calendar). The window owns this object; ContentView.qml binds to
// it. A pending value stays until the schedule screen clears it, whatever
// is selected meanwhile, so a request that arrives before the schedule
// exists is not lost.
class ContentViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // Meaningful only while hasSelection holds.
    Q_PROPERTY(tollis::app::sidebar::SidebarItemEnum selectedSidebarItem READ selectedItemForQml NOTIFY selectionChanged)
    // The selected row of the sidebar list, -1 while nothing is selected.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(bool hasPendingMeetNavigation READ hasPendingMeetNavigation NOTIFY pendingMeetNavigationChanged)
    Q_PROPERTY(QString pendingMeetName READ pendingMeetName NOTIFY pendingMeetNavigationChanged)
    Q_PROPERTY(QDateTime pendingMeetDate READ pendingMeetDate NOTIFY pendingMeetNavigationChanged)
    Q_PROPERTY(bool hasPendingDateSelection READ hasPendingDateSelection NOTIFY pendingDateSelectionChanged)
    Q_PROPERTY(QDateTime pendingDateSelection READ pendingDateSelectionForQml NOTIFY pendingDateSelectionChanged)
    // Which columns of the split view show: both at launch; the sidebar
    // toggle hides and shows the sidebar.
    Q_PROPERTY(bool isSidebarVisible READ isSidebarVisible NOTIFY columnVisibilityChanged)

public:
    // Observes openMeetFromAlarm on the application's notification centre
    // for as long as it lives.
    explicit ContentViewModel(QObject *parent = nullptr);

    [[nodiscard]] std::optional<SidebarItemEnum> selectedSidebarItem() const { return m_selectedSidebarItem; }
    [[nodiscard]] bool hasSelection() const { return m_selectedSidebarItem.has_value(); }
    [[nodiscard]] SidebarItemEnum selectedItemForQml() const { return m_selectedSidebarItem.value_or(SidebarItemEnum::Schedule); }
    [[nodiscard]] int selectedRow() const { return m_selectedSidebarItem ? int(*m_selectedSidebarItem) : -1; }

    [[nodiscard]] std::optional<MeetAlarmNavigationPayload> pendingMeetNavigation() const { return m_pendingMeetNavigation; }
    [[nodiscard]] bool hasPendingMeetNavigation() const { return m_pendingMeetNavigation.has_value(); }
    [[nodiscard]] QString pendingMeetName() const;
    [[nodiscard]] QDateTime pendingMeetDate() const;

    [[nodiscard]] std::optional<QDateTime> pendingDateSelection() const { return m_pendingDateSelection; }
    [[nodiscard]] bool hasPendingDateSelection() const { return m_pendingDateSelection.has_value(); }
    [[nodiscard]] QDateTime pendingDateSelectionForQml() const { return m_pendingDateSelection.value_or(QDateTime()); }

    // A sidebar row was chosen. Choosing the selected row changes nothing.
    Q_INVOKABLE void select(tollis::app::sidebar::SidebarItemEnum item);

    // The mini calendar's day pick (the start of the day): selects the
    // schedule and leaves the day for it.
    Q_INVOKABLE void selectDate(const QDateTime &dayStart);

    // The object of an openMeetFromAlarm post. Anything but a navigation
    // payload is ignored; a payload selects the schedule and replaces any
    // payload still pending.
    void openMeetFromAlarm(const QVariant &object);

    [[nodiscard]] bool isSidebarVisible() const { return m_isSidebarVisible; }
    Q_INVOKABLE void toggleSidebar();

    // The schedule screen's acknowledgements, once it has acted on a value.
    Q_INVOKABLE void clearPendingMeetNavigation();
    Q_INVOKABLE void clearPendingDateSelection();

Q_SIGNALS:
    void selectionChanged();
    // Emitted for every request, also one equal to the pending value, so a
    // second tap on the same alarm is acted on again.
    void pendingMeetNavigationChanged();
    void pendingDateSelectionChanged();
    void columnVisibilityChanged();

private:
    void setSelection(SidebarItemEnum item);

    std::optional<SidebarItemEnum> m_selectedSidebarItem;
    std::optional<MeetAlarmNavigationPayload> m_pendingMeetNavigation;
    std::optional<QDateTime> m_pendingDateSelection;
    bool m_isSidebarVisible = true;
};

} // namespace tollis::app
