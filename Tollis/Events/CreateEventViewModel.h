#pragma once

#include "EventFormValues.h"
#include "RepeatOption.h"

#include <MeetEntity.h>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tollis::app {

// The state of the event form (CreateEventView.qml): the title,
// description, start and end on one day, and the repeat rule, as the user
// edits them, with the rules that decide whether Save is possible.
//
// The opener prepares it for a new event (startNew) or for a meeting
// (startEditing), giving its save action; the form stores nothing itself.
// save() hands the six values to that action and either shows the text it
// answers or emits saved(), on which the sheet closes. Main thread.
class CreateEventViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY openedChanged)
    // The localisation key of the sheet's title.
    Q_PROPERTY(QString sheetTitleKey READ sheetTitleKey NOTIFY openedChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY descriptionChanged)
    Q_PROPERTY(QDateTime startTime READ startTime WRITE setStartTime NOTIFY timesChanged)
    Q_PROPERTY(QDateTime endTime READ endTime WRITE setEndTime NOTIFY timesChanged)
    // The times of day the editors show and change, in minutes after local
    // midnight; a change keeps the value's day.
    Q_PROPERTY(int startMinuteOfDay READ startMinuteOfDay WRITE setStartMinuteOfDay NOTIFY timesChanged)
    Q_PROPERTY(int endMinuteOfDay READ endMinuteOfDay WRITE setEndMinuteOfDay NOTIFY timesChanged)
    // The start's day: weekday, day and month in the locale's words.
    Q_PROPERTY(QString dateText READ dateText NOTIFY timesChanged)
    Q_PROPERTY(QString durationCaption READ durationCaption NOTIFY timesChanged)
    Q_PROPERTY(tollis::app::repeat::RepeatOption repeatOption READ repeatOption WRITE setRepeatOption NOTIFY repeatChanged)
    Q_PROPERTY(QStringList repeatOptionLabelKeys READ repeatOptionLabelKeys CONSTANT)
    Q_PROPERTY(QList<int> recurringWeekdays READ recurringWeekdaysList NOTIFY repeatChanged)
    Q_PROPERTY(QList<int> weekdayDisplayOrder READ weekdayDisplayOrder CONSTANT)
    Q_PROPERTY(bool showsWeekdayChips READ showsWeekdayChips NOTIFY repeatChanged)
    Q_PROPERTY(bool showsSelectDayHint READ showsSelectDayHint NOTIFY repeatChanged)
    // The readable rule; empty when there is none to show.
    Q_PROPERTY(QString repeatSummary READ repeatSummaryText NOTIFY repeatChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY validityChanged)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    // A typed time that reads as none: the field keeps its time and this
    // says what was refused and how to write a time; empty when nothing was.
    Q_PROPERTY(QString timeEntryError READ timeEntryError NOTIFY timeEntryChanged)
    Q_PROPERTY(bool isStartTimeRefused READ isStartTimeRefused NOTIFY timeEntryChanged)
    Q_PROPERTY(bool isEndTimeRefused READ isEndTimeRefused NOTIFY timeEntryChanged)

public:
    explicit CreateEventViewModel(QObject *parent = nullptr);

    // A new event from `initialStart`, ending 30 minutes later, not repeating.
    void startNew(const QDateTime &initialStart, EventSaveAction onSave);
    // The form filled from `meet`: its name as stored, description, start,
    // end (start plus duration), repeat option and weekdays, whatever its
    // frequency. No other field is read.
    void startEditing(const meetings::MeetEntity &meet, EventSaveAction onSave);

    [[nodiscard]] bool isEditing() const { return m_isEditing; }
    [[nodiscard]] QString sheetTitleKey() const;

    [[nodiscard]] QString title() const { return m_title; }
    void setTitle(const QString &title);
    [[nodiscard]] QString description() const { return m_description; }
    void setDescription(const QString &description);

    [[nodiscard]] QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &start);
    [[nodiscard]] QDateTime endTime() const { return m_endTime; }
    void setEndTime(const QDateTime &end);
    [[nodiscard]] int startMinuteOfDay() const;
    void setStartMinuteOfDay(int minutes);
    [[nodiscard]] int endMinuteOfDay() const;
    void setEndMinuteOfDay(int minutes);

    [[nodiscard]] QString dateText() const;
    [[nodiscard]] QString durationCaption() const;

    [[nodiscard]] RepeatOption repeatOption() const { return m_repeatOption; }
    // Choosing Week while no weekday is chosen chooses the start's weekday;
    // leaving Week keeps the chosen days for a return to it.
    void setRepeatOption(RepeatOption option);
    [[nodiscard]] meetings::MeetRecurrenceFrequency frequency() const { return resolvedFrequency(m_repeatOption); }
    [[nodiscard]] static QStringList repeatOptionLabelKeys();

    [[nodiscard]] const QSet<qint64> &recurringWeekdays() const { return m_recurringWeekdays; }
    [[nodiscard]] QList<int> recurringWeekdaysList() const;
    [[nodiscard]] static QList<int> weekdayDisplayOrder();
    // A weekday chip: chosen days are unchosen and the others chosen.
    Q_INVOKABLE void toggleWeekday(int weekday);
    // The chip's letter and its full name, from the locale.
    Q_INVOKABLE [[nodiscard]] QString weekdayLetter(int weekday) const;
    Q_INVOKABLE [[nodiscard]] QString weekdayName(int weekday) const;

    [[nodiscard]] bool showsWeekdayChips() const;
    [[nodiscard]] bool showsSelectDayHint() const;
    [[nodiscard]] std::optional<QString> repeatSummary() const;
    [[nodiscard]] QString repeatSummaryText() const { return repeatSummary().value_or(QString()); }

    // A title with more than white space, an end after the start, and a
    // day for a weekly rule.
    [[nodiscard]] bool isValid() const;

    [[nodiscard]] std::optional<QString> errorMessage() const { return m_errorMessage; }
    [[nodiscard]] bool hasErrorMessage() const { return m_errorMessage.has_value(); }
    [[nodiscard]] QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    [[nodiscard]] bool isSaving() const { return m_isSaving; }

    // The six values save() hands on: the title trimmed, the weekdays only
    // for a weekly rule.
    [[nodiscard]] EventFormValues values() const;

    // Runs the opener's save action once the form is valid and no save is
    // under way.
    Q_INVOKABLE void save();

    // Texts of the time editors: a minute of the day in the locale's short
    // time, and a typed time read back (`fallback` when it is no time).
    Q_INVOKABLE [[nodiscard]] QString timeOfDayText(int minuteOfDay) const;
    Q_INVOKABLE [[nodiscard]] int parseTimeOfDay(const QString &text, int fallback) const;

    // A time typed into the start or end editor, when the editor is left or
    // Return pressed: read in the locale's form (or a common one) it becomes
    // that value's time of day; otherwise nothing changes but the refusal
    // shown. False when refused.
    Q_INVOKABLE bool enterStartTime(const QString &text);
    Q_INVOKABLE bool enterEndTime(const QString &text);

    [[nodiscard]] QString timeEntryError() const { return m_timeEntryError; }
    [[nodiscard]] bool isStartTimeRefused() const { return m_refusedTime == TimeField::Start; }
    [[nodiscard]] bool isEndTimeRefused() const { return m_refusedTime == TimeField::End; }

Q_SIGNALS:
    void openedChanged();
    void titleChanged();
    void descriptionChanged();
    void timesChanged();
    void repeatChanged();
    void validityChanged();
    void errorMessageChanged();
    void isSavingChanged();
    void timeEntryChanged();
    // The event was saved: the sheet closes.
    void saved();

private:
    enum class TimeField { None, Start, End };

    QCoro::Task<> runSave();
    bool enterTime(TimeField field, const QString &text);
    void setRefusedTime(TimeField field, const QString &message);
    void setErrorMessage(const std::optional<QString> &message);
    void setSaving(bool saving);
    void updateValidity();
    void emitAll();

    bool m_isEditing = false;
    EventSaveAction m_onSave;
    QString m_title;
    QString m_description;
    QDateTime m_startTime;
    QDateTime m_endTime;
    RepeatOption m_repeatOption = RepeatOption::Never;
    QSet<qint64> m_recurringWeekdays;
    std::optional<QString> m_errorMessage;
    bool m_isSaving = false;
    bool m_isValid = false;
    TimeField m_refusedTime = TimeField::None;
    QString m_timeEntryError;
};

} // namespace tollis::app
