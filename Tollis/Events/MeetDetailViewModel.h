#pragma once

#include <MeetEntity.h>

#include <QCoro/QCoroTask>

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>
#include <QtQml/qqmlregistration.h>

namespace tollis::app {

// The state of one meeting's detail (MeetDetailView.qml): the texts of its
// rows, whether it may be edited, deleted and given an alarm, and its alarm
// as this view last set or read it.
//
// The host gives the meeting (setMeet, or the `meet` property holding a
// MeetEntity) and listens to editRequested/deleteRequested; the view never
// closes itself. What needs the settings file (created-here events, the
// armed set, alarm-enabled calendars) is read on the worker pool, and the
// description imported on a small pool of its own, when the meeting is
// set; until then the edit, delete and alarm buttons stay hidden. The alarm
// button arms and cancels through the alarm engine and tells no one. Main
// thread.
class MeetDetailViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant meet READ meetVariant WRITE setMeetVariant NOTIFY meetChanged)
    Q_PROPERTY(QString name READ name NOTIFY meetChanged)
    Q_PROPERTY(QString timeRangeText READ timeRangeText NOTIFY meetChanged)
    // Empty when the meeting does not repeat.
    Q_PROPERTY(QString repeatSummary READ repeatSummary NOTIFY meetChanged)
    Q_PROPERTY(QString calendarName READ calendarName NOTIFY meetChanged)
    Q_PROPERTY(bool showsCalendar READ showsCalendar NOTIFY meetChanged)
    // The meeting's colour, or the accent colour when it is no colour.
    Q_PROPERTY(QColor color READ color NOTIFY meetChanged)
    Q_PROPERTY(QString location READ location NOTIFY meetChanged)
    Q_PROPERTY(bool showsLocation READ showsLocation NOTIFY meetChanged)
    Q_PROPERTY(bool showsDescription READ showsDescription NOTIFY meetChanged)
    // The description as rich text we wrote ourselves (Text.RichText): no
    // tag or attribute of the meeting's own text is in it.
    Q_PROPERTY(QString descriptionRichText READ descriptionRichText NOTIFY stateChanged)
    // The description as a screen reader reads it: the text shown, no markup.
    Q_PROPERTY(QString descriptionPlainText READ descriptionPlainText NOTIFY stateChanged)
    // Whether a click on the description opens a link.
    Q_PROPERTY(bool hasDescriptionLink READ hasDescriptionLink NOTIFY stateChanged)
    Q_PROPERTY(bool hasLink READ hasLink NOTIFY meetChanged)
    Q_PROPERTY(QString linkText READ linkText NOTIFY meetChanged)
    Q_PROPERTY(bool isEditable READ isEditable NOTIFY stateChanged)
    Q_PROPERTY(bool isDeletable READ isDeletable NOTIFY stateChanged)
    Q_PROPERTY(bool showsAlarmControls READ showsAlarmControls NOTIFY stateChanged)
    Q_PROPERTY(bool isAlarmSet READ isAlarmSet NOTIFY alarmChanged)
    Q_PROPERTY(bool isTogglingAlarm READ isTogglingAlarm NOTIFY alarmChanged)

public:
    explicit MeetDetailViewModel(QObject *parent = nullptr);

    [[nodiscard]] const meetings::MeetEntity &meet() const { return m_meet; }
    // Shows `meet`. Another meeting (another metId) reads its state anew;
    // the same meeting again keeps the alarm state this view has.
    void setMeet(const meetings::MeetEntity &meet);
    [[nodiscard]] QVariant meetVariant() const { return QVariant::fromValue(m_meet); }
    // Anything but a MeetEntity is ignored.
    void setMeetVariant(const QVariant &meet);

    [[nodiscard]] QString name() const { return m_meet.metName; }
    [[nodiscard]] QString timeRangeText() const;
    [[nodiscard]] QString repeatSummary() const;
    [[nodiscard]] QString calendarName() const { return m_meet.metCalendarName; }
    [[nodiscard]] bool showsCalendar() const { return !m_meet.metCalendarName.isEmpty(); }
    [[nodiscard]] QColor color() const;
    [[nodiscard]] QString location() const { return m_meet.metLocation.value_or(QString()); }
    // Only an empty text is left out; one of blanks shows.
    [[nodiscard]] bool showsLocation() const { return m_meet.metLocation && !m_meet.metLocation->isEmpty(); }
    [[nodiscard]] bool showsDescription() const { return !m_meet.metDescription.isEmpty(); }
    [[nodiscard]] QString descriptionRichText() const { return m_state.descriptionRichText; }
    [[nodiscard]] QString descriptionPlainText() const { return m_state.descriptionPlainText; }
    [[nodiscard]] bool hasDescriptionLink() const { return m_state.descriptionLink.has_value(); }
    [[nodiscard]] bool hasLink() const { return m_meet.metUrl.has_value(); }
    [[nodiscard]] QString linkText() const;

    [[nodiscard]] bool isEditable() const { return m_state.isEditable; }
    [[nodiscard]] bool isDeletable() const { return m_state.isEditable; }
    [[nodiscard]] bool showsAlarmControls() const { return m_state.showsAlarmControls; }
    [[nodiscard]] bool isAlarmSet() const { return m_isAlarmSet; }
    [[nodiscard]] bool isTogglingAlarm() const { return m_isTogglingAlarm; }
    // Whether the state read for the current meeting has arrived.
    [[nodiscard]] bool isLoaded() const { return m_isLoaded; }

    // Reads the rules again (the meeting may have started meanwhile); the
    // alarm state stays as this view knows it.
    Q_INVOKABLE void refresh();

    // The alarm button: cancels an armed alarm at once, or arms one behind
    // the busy state. Ignored while a toggle runs.
    Q_INVOKABLE void toggleAlarm();

    // A click on the description opens the first web or mail link of the
    // text shown (never an address only the markup holds: an image's, an
    // anchor's target); nothing when it has none.
    Q_INVOKABLE bool openDescriptionLink();
    // The join and link buttons open the meeting's own link.
    Q_INVOKABLE bool openMeetingLink();

    Q_INVOKABLE void requestEdit() { Q_EMIT editRequested(); }
    Q_INVOKABLE void requestDelete() { Q_EMIT deleteRequested(); }

Q_SIGNALS:
    void meetChanged();
    void stateChanged();
    void alarmChanged();
    void loaded();
    void editRequested();
    void deleteRequested();

private:
    struct State
    {
        bool isEditable = false;
        bool showsAlarmControls = false;
        bool isAlarmSet = false;
        QString descriptionRichText;
        QString descriptionPlainText;
        std::optional<QUrl> descriptionLink;
    };

    QCoro::Task<> load(bool readAlarm);
    QCoro::Task<> runToggle();
    void setToggling(bool toggling);

    meetings::MeetEntity m_meet;
    State m_state;
    bool m_isLoaded = false;
    bool m_isAlarmSet = false;
    bool m_isTogglingAlarm = false;
    // Bumped for every meeting shown and every read: an older read or an
    // alarm result for another meeting is dropped.
    quint64 m_generation = 0;
    quint64 m_meetingGeneration = 0;
};

} // namespace tollis::app
