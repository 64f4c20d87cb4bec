/*
 * Keeps the main window's sidebar selection and the two requests pending for the schedule screen.
 * The constructor subscribes to alarm notifications. selectDate and openMeetFromAlarm both select
 * the schedule and store their request before emitting anything. The clear functions reset a
 * pending value and notify only when one was pending.
 */
#include "ContentViewModel.h"

#include <Notifications/NotificationCenter.h>

namespace tollis::app {

using platform::NotificationCenter;

ContentViewModel::ContentViewModel(QObject *parent)
    : QObject(parent)
{
    // The lambda forwards the posted object as it is; openMeetFromAlarm does the type check.
    NotificationCenter::instance()->observe(NotificationCenter::openMeetFromAlarm, this,
                                            [this](const QVariant &object) { openMeetFromAlarm(object); });
}

QString ContentViewModel::pendingMeetName() const
{
    // Gives an empty name when nothing is pending, so QML bindings always receive a value.
    return m_pendingMeetNavigation ? m_pendingMeetNavigation->metName : QString();
}

QDateTime ContentViewModel::pendingMeetDate() const
{
    return m_pendingMeetNavigation ? m_pendingMeetNavigation->metDate : QDateTime();
}

void ContentViewModel::select(SidebarItemEnum item)
{
    setSelection(item);
}

void ContentViewModel::selectDate(const QDateTime &dayStart)
{
    if (!dayStart.isValid())
        return;
    // Both fields are written before any signal, so a handler of selectionChanged already sees the
    // new date. selectionChanged fires only if the selection moved. The date signal always fires,
    // so picking the same day twice notifies twice.
    const bool selectionMoves = m_selectedSidebarItem != SidebarItemEnum::Schedule;
    m_selectedSidebarItem = SidebarItemEnum::Schedule;
    m_pendingDateSelection = dayStart;
    if (selectionMoves)
        Q_EMIT selectionChanged();
    Q_EMIT pendingDateSelectionChanged();
}

void ContentViewModel::openMeetFromAlarm(const QVariant &object)
{
    // Without this check, value<>() on another type would yield a default payload and select the
    // schedule for nothing.
    if (object.metaType() != QMetaType::fromType<MeetAlarmNavigationPayload>())
        return;
    // Selection and payload change in one step, so a schedule screen that is
    // created by this selection already finds the payload.
    const bool selectionMoves = m_selectedSidebarItem != SidebarItemEnum::Schedule;
    m_selectedSidebarItem = SidebarItemEnum::Schedule;
    m_pendingMeetNavigation = object.value<MeetAlarmNavigationPayload>();
    if (selectionMoves)
        Q_EMIT selectionChanged();
    Q_EMIT pendingMeetNavigationChanged();
}

void ContentViewModel::toggleSidebar()
{
    m_isSidebarVisible = !m_isSidebarVisible;
    Q_EMIT columnVisibilityChanged();
}

void ContentViewModel::clearPendingMeetNavigation()
{
    // Clearing when nothing is pending emits nothing.
    if (!m_pendingMeetNavigation)
        return;
    m_pendingMeetNavigation.reset();
    Q_EMIT pendingMeetNavigationChanged();
}

void ContentViewModel::clearPendingDateSelection()
{
    if (!m_pendingDateSelection)
        return;
    m_pendingDateSelection.reset();
    Q_EMIT pendingDateSelectionChanged();
}

void ContentViewModel::setSelection(SidebarItemEnum item)
{
    // Choosing the row already selected emits nothing, unlike selectDate, whose date signal always
    // fires.
    if (m_selectedSidebarItem == item)
        return;
    m_selectedSidebarItem = item;
    Q_EMIT selectionChanged();
}

} // namespace tollis::app
