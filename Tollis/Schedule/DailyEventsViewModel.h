#pragma once

#include "ContentViewModel.h"
#include "CreateEventViewModel.h"
#include "DailyEventsVisibleHours.h"
#include "EventFormValues.h"

#include <CalendarProviderRegistryApplication.h>
#include <MeetAlarmNavigationPayload.h>
#include <MeetEntity.h>
#include <ResultEntity.h>
#include <UserEntity.h>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tollis::app {

// The state of the daily schedule screen (DailyEventsView.qml): the selected
// day and its meetings, the current user, and what is being created, edited,
// deleted or opened from an alarm. The screen is made anew each time the
// schedule is selected; this model reads the registry and the user once,
// when the view is complete (start()).
//
// A day load asks the enabled calendar accounts for calendar access, then
// reads that day from the calendar folder and, for a Google account, from
// the backend, both on the worker pool at once; the day is taken once per
// load and only the latest load's result is shown. Creating, editing and
// deleting run on the pool too; after a success the day is loaded again and
// the desktop widget asked to reload. The window's pending requests
// (`handOff`) are taken from here: a picked day at once, an alarm's meeting
// after the first load, each cleared once acted on. Main thread.
class DailyEventsViewModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(tollis::app::ContentViewModel *handOff READ handOff WRITE setHandOff NOTIFY handOffChanged)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE selectDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QDateTime minDate READ minDate NOTIFY selectedDateChanged)
    Q_PROPERTY(QDateTime maxDate READ maxDate NOTIFY selectedDateChanged)
    // QList<MeetEntity> values for the views.
    Q_PROPERTY(QVariant allDayEvents READ allDayEventsVariant NOTIFY dayListsChanged)
    Q_PROPERTY(QVariant timedEvents READ timedEventsVariant NOTIFY dayListsChanged)
    Q_PROPERTY(int startHour READ startHour NOTIFY dayListsChanged)
    Q_PROPERTY(int endHour READ endHour NOTIFY dayListsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isShowingPermissionDeniedAlert READ isShowingPermissionDeniedAlert NOTIFY permissionAlertChanged)
    Q_PROPERTY(bool hasMeetOpenedFromAlarm READ hasMeetOpenedFromAlarm NOTIFY meetOpenedFromAlarmChanged)
    Q_PROPERTY(QVariant meetOpenedFromAlarm READ meetOpenedFromAlarmVariant NOTIFY meetOpenedFromAlarmChanged)
    // The event form's sheet: a new event, or the meeting being edited.
    Q_PROPERTY(bool isShowingEventForm READ isShowingEventForm NOTIFY eventFormChanged)
    Q_PROPERTY(tollis::app::CreateEventViewModel *eventForm READ eventForm NOTIFY eventFormChanged)
    Q_PROPERTY(bool hasMeetPendingDeletion READ hasMeetPendingDeletion NOTIFY meetPendingDeletionChanged)
    // Its id without braces (as the day's lists name rows); empty when none.
    Q_PROPERTY(QString meetPendingDeletionId READ meetPendingDeletionId NOTIFY meetPendingDeletionChanged)
    Q_PROPERTY(bool hasDeleteErrorMessage READ hasDeleteErrorMessage NOTIFY deleteErrorMessageChanged)
    Q_PROPERTY(QString deleteErrorMessage READ deleteErrorMessageText NOTIFY deleteErrorMessageChanged)

public:
    // What the model reaches out to beyond the account wiring
    // (TaskAccountWiring::seams(), which gives the user store, the backend
    // address and the token provider): tests replace the registry.
    struct Seams
    {
        // CalendarProviderDatabase::make() when empty.
        std::function<calendarproviders::ResultEntity()> makeRegistryDatabase;
    };

    explicit DailyEventsViewModel(QObject *parent = nullptr);
    ~DailyEventsViewModel() override;

    void classBegin() override {}
    // The view is complete: the first load starts.
    void componentComplete() override;

    // Before start() only.
    void setSeams(Seams seams) { m_seams = std::move(seams); }

    [[nodiscard]] ContentViewModel *handOff() const { return m_handOff; }
    void setHandOff(ContentViewModel *handOff);

    [[nodiscard]] QDateTime selectedDate() const { return m_selectedDate; }
    // The navigator's steps and a picked day: the day is loaded anew.
    Q_INVOKABLE void selectDate(const QDateTime &date);
    // Three months either side of now.
    [[nodiscard]] QDateTime minDate() const;
    [[nodiscard]] QDateTime maxDate() const;

    [[nodiscard]] const QList<meetings::MeetEntity> &events() const { return m_events; }
    [[nodiscard]] QList<meetings::MeetEntity> allDayEvents() const;
    [[nodiscard]] QList<meetings::MeetEntity> timedEvents() const;
    [[nodiscard]] QVariant allDayEventsVariant() const;
    [[nodiscard]] QVariant timedEventsVariant() const;
    [[nodiscard]] int startHour() const { return m_hours.startHour(); }
    [[nodiscard]] int endHour() const { return m_hours.endHour(); }

    [[nodiscard]] bool hasApplication() const { return m_application.has_value(); }
    [[nodiscard]] const login::UserEntity &user() const { return m_user; }
    // Some load of the day (or the first load) is under way.
    [[nodiscard]] bool isLoading() const { return m_loadsRunning > 0; }
    [[nodiscard]] bool isFirstLoadDone() const { return m_isFirstLoadDone; }

    [[nodiscard]] bool isShowingPermissionDeniedAlert() const { return m_isShowingPermissionDeniedAlert; }
    Q_INVOKABLE void dismissPermissionAlert();

    [[nodiscard]] const std::optional<meetings::MeetEntity> &meetOpenedFromAlarm() const { return m_meetOpenedFromAlarm; }
    [[nodiscard]] bool hasMeetOpenedFromAlarm() const { return m_meetOpenedFromAlarm.has_value(); }
    [[nodiscard]] QVariant meetOpenedFromAlarmVariant() const;
    // The alarm sheet's close button (or Escape).
    Q_INVOKABLE void closeAlarmSheet();
    // Edit and delete in the alarm sheet's detail: the sheet closes first.
    Q_INVOKABLE void editMeetOpenedFromAlarm();
    Q_INVOKABLE void deleteMeetOpenedFromAlarm();

    // The timeline's request for a new event at `start`.
    Q_INVOKABLE void requestCreate(const QDateTime &start);
    // Edit and delete from a card or an all-day row (a MeetEntity).
    Q_INVOKABLE void requestEdit(const QVariant &meet);
    Q_INVOKABLE void requestDelete(const QVariant &meet);
    void requestEditMeet(const meetings::MeetEntity &meet);
    void requestDeleteMeet(const meetings::MeetEntity &meet);

    [[nodiscard]] bool isShowingEventForm() const { return m_isShowingCreateEvent || m_editingMeet.has_value(); }
    [[nodiscard]] bool isShowingCreateEvent() const { return m_isShowingCreateEvent; }
    [[nodiscard]] QDateTime creationStartDate() const { return m_creationStartDate; }
    [[nodiscard]] const std::optional<meetings::MeetEntity> &editingMeet() const { return m_editingMeet; }
    [[nodiscard]] CreateEventViewModel *eventForm() const { return m_eventForm; }
    // The form's sheet closed, saved or not.
    Q_INVOKABLE void eventFormClosed();

    [[nodiscard]] const std::optional<meetings::MeetEntity> &meetPendingDeletion() const { return m_meetPendingDeletion; }
    [[nodiscard]] bool hasMeetPendingDeletion() const { return m_meetPendingDeletion.has_value(); }
    [[nodiscard]] QString meetPendingDeletionId() const
    {
        return m_meetPendingDeletion ? m_meetPendingDeletion->metId.toString(QUuid::WithoutBraces) : QString();
    }
    // The overlay goes at once; the deletion runs on.
    Q_INVOKABLE void confirmDeletion();
    Q_INVOKABLE void cancelDeletion();

    [[nodiscard]] bool hasDeleteErrorMessage() const { return m_deleteErrorMessage.has_value(); }
    [[nodiscard]] QString deleteErrorMessageText() const { return m_deleteErrorMessage.value_or(QString()); }
    Q_INVOKABLE void dismissDeleteError();

    // ----- Operations, public for their tests -----
    // The first load: the pending day, the registry and the user, the day,
    // then an alarm's meeting that waits. Once per instance.
    QCoro::Task<> start();
    // Loads the selected day; a result that is no longer the latest is dropped.
    QCoro::Task<> refresh();
    // The event form's save actions: nothing on success, else the text to show.
    QCoro::Task<std::optional<QString>> createEvent(EventFormValues values);
    QCoro::Task<std::optional<QString>> updateEvent(meetings::MeetEntity meet, EventFormValues values);
    // A failure lands in deleteErrorMessage.
    QCoro::Task<> deleteEvent(meetings::MeetEntity meet);
    // Moves to the alarm's day, loads it, opens its meeting and clears the
    // window's pending payload.
    QCoro::Task<> openMeetFromNotification(MeetAlarmNavigationPayload payload);

    // ----- Rules, public for their tests -----
    // Timed meetings whose start hour (in `zone`) lies in [startHour,
    // endHour), earliest first; equal starts keep their order.
    [[nodiscard]] static QList<meetings::MeetEntity> timedEventsOf(const QList<meetings::MeetEntity> &events,
                                                                   int startHour, int endHour, const QTimeZone &zone);
    // Among the meetings titled as the payload, the one starting at its
    // second, else the first of them.
    [[nodiscard]] static std::optional<meetings::MeetEntity> meetMatching(const QList<meetings::MeetEntity> &events,
                                                                          const MeetAlarmNavigationPayload &payload);

Q_SIGNALS:
    void handOffChanged();
    void selectedDateChanged();
    void dayListsChanged();
    void isLoadingChanged();
    void permissionAlertChanged();
    void meetOpenedFromAlarmChanged();
    void eventFormChanged();
    void meetPendingDeletionChanged();
    void deleteErrorMessageChanged();
    // A load's result was written (also an empty day, also after a refusal).
    void dayLoaded();
    // The first load, with an alarm's meeting it opened, is over.
    void firstLoadFinished();

private:
    void setSelectedDate(const QDateTime &date);
    void setEvents(QList<meetings::MeetEntity> events, const QDateTime &day);
    struct LoadRunning;
    void beginLoad();
    void endLoad();
    void setMeetOpenedFromAlarm(std::optional<meetings::MeetEntity> meet);
    void takePendingDate();
    void onPendingMeetNavigationChanged();
    void replaceEventForm();
    [[nodiscard]] bool isSameDay(const QDateTime &a, const QDateTime &b) const;

    Seams m_seams;
    QPointer<ContentViewModel> m_handOff;
    QTimeZone m_zone;
    DailyEventsVisibleHours m_hours;

    std::optional<calendarproviders::CalendarProviderRegistryApplication> m_application;
    login::UserEntity m_user;
    QDateTime m_selectedDate;
    QList<meetings::MeetEntity> m_events;
    // The day m_events were loaded for; invalid before the first load.
    QDateTime m_eventsDay;
    int m_loadsRunning = 0;
    bool m_isShowingPermissionDeniedAlert = false;
    std::optional<meetings::MeetEntity> m_meetOpenedFromAlarm;
    bool m_isShowingCreateEvent = false;
    QDateTime m_creationStartDate;
    std::optional<meetings::MeetEntity> m_editingMeet;
    QPointer<CreateEventViewModel> m_eventForm;
    std::optional<meetings::MeetEntity> m_meetPendingDeletion;
    std::optional<QString> m_deleteErrorMessage;

    bool m_isStarted = false;
    bool m_isFirstLoadDone = false;
    // Each load and each opening of an alarm's meeting takes the next
    // number; only the latest may write.
    quint64 m_refreshGeneration = 0;
    quint64 m_openGeneration = 0;
};

} // namespace tollis::app
