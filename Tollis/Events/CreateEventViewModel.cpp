/*
 * Holds the state of the create or edit event form for QML. startNew and startEditing reset every
 * field and announce all of them through emitAll. Each setter ignores an equal value and then
 * recomputes the cached validity, so validityChanged fires only on a change. Typed times go
 * through enterTime, which either moves the time or records a refusal for that field. save starts
 * a coroutine that awaits the opener's save action and then shows the error or emits saved.
 */
#include "CreateEventViewModel.h"

#include "DateFormat.h"
#include "DurationFormat.h"
#include "RecurrenceSummaryUtil.h"

#include <Weekday.h>

#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace tollis::app {

using meetings::MeetEntity;
using meetings::MeetRecurrenceFrequency;
namespace Weekday = meetings::Weekday;

namespace {

Q_LOGGING_CATEGORY(lcEventForm, "tollis.events.form")

constexpr int minutesPerDay = 24 * 60;

// Local wall-clock minutes with seconds dropped: 14:35:50 gives 14 × 60 + 35 = 875.
int minuteOfDay(const QDateTime &moment)
{
    const QTime time = moment.toLocalTime().time();
    return time.hour() * 60 + time.minute();
}

// `moment` moved to `minutes` after its own local midnight: the day, the
// seconds and the zone stay.
QDateTime withMinuteOfDay(const QDateTime &moment, int minutes)
{
    // Clamps out-of-range input: 1440 becomes 1439 (23:59) and −5 becomes 0.
    minutes = std::clamp(minutes, 0, minutesPerDay - 1);
    // The hour and minute are set on the local form of the moment, so a picker minute is read as
    // local time.
    QDateTime local = moment.toLocalTime();
    const QTime old = local.time();
    local.setTime(QTime(minutes / 60, minutes % 60, old.second(), old.msec()));
    return local;
}

} // namespace

CreateEventViewModel::CreateEventViewModel(QObject *parent)
    : QObject(parent)
{
}

void CreateEventViewModel::startNew(const QDateTime &initialStart, EventSaveAction onSave)
{
    m_isEditing = false;
    m_onSave = std::move(onSave);
    m_title.clear();
    m_description.clear();
    m_startTime = initialStart;
    // A new event lasts 30 minutes by default: a 09:00 start ends at 09:30.
    m_endTime = initialStart.addSecs(30 * 60);
    m_repeatOption = RepeatOption::Never;
    m_recurringWeekdays.clear();
    m_errorMessage.reset();
    m_isSaving = false;
    m_refusedTime = TimeField::None;
    m_timeEntryError.clear();
    emitAll();
}

void CreateEventViewModel::startEditing(const MeetEntity &meet, EventSaveAction onSave)
{
    m_isEditing = true;
    m_onSave = std::move(onSave);
    m_title = meet.metName;
    m_description = meet.metDescription;
    m_startTime = meet.metDate;
    m_endTime = meet.endDate();
    // Both the recurrence and the weekday set come from the meet, so reopening a weekly meet keeps
    // its days.
    m_repeatOption = repeatOptionFor(meet.metRecurrenceFrequency);
    m_recurringWeekdays = meet.metRecurringWeekdays;
    m_errorMessage.reset();
    m_isSaving = false;
    m_refusedTime = TimeField::None;
    m_timeEntryError.clear();
    emitAll();
}

void CreateEventViewModel::emitAll()
{
    Q_EMIT openedChanged();
    Q_EMIT titleChanged();
    Q_EMIT descriptionChanged();
    Q_EMIT timesChanged();
    Q_EMIT repeatChanged();
    Q_EMIT errorMessageChanged();
    Q_EMIT isSavingChanged();
    Q_EMIT timeEntryChanged();
    // Unlike updateValidity, this always emits, so a reopened form re-announces validity even when
    // it is unchanged.
    m_isValid = isValid();
    Q_EMIT validityChanged();
}

QString CreateEventViewModel::sheetTitleKey() const
{
    // Returns a translation id, not text.
    return m_isEditing ? QStringLiteral("create-event-sheet-title-edit") : QStringLiteral("create-event-sheet-title");
}

void CreateEventViewModel::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
    updateValidity();
}

void CreateEventViewModel::setDescription(const QString &description)
{
    if (description == m_description)
        return;
    m_description = description;
    // The description has no part in validity, so validity is not recomputed here.
    Q_EMIT descriptionChanged();
}

void CreateEventViewModel::setStartTime(const QDateTime &start)
{
    if (start == m_startTime)
        return;
    m_startTime = start;
    Q_EMIT timesChanged();
    updateValidity();
}

void CreateEventViewModel::setEndTime(const QDateTime &end)
{
    if (end == m_endTime)
        return;
    m_endTime = end;
    Q_EMIT timesChanged();
    updateValidity();
}

int CreateEventViewModel::startMinuteOfDay() const
{
    return minuteOfDay(m_startTime);
}

void CreateEventViewModel::setStartMinuteOfDay(int minutes)
{
    // Moving the time with the picker first drops a refusal left on this field by typed text.
    if (isStartTimeRefused())
        setRefusedTime(TimeField::None, {});
    setStartTime(withMinuteOfDay(m_startTime, minutes));
}

int CreateEventViewModel::endMinuteOfDay() const
{
    return minuteOfDay(m_endTime);
}

void CreateEventViewModel::setEndMinuteOfDay(int minutes)
{
    if (isEndTimeRefused())
        setRefusedTime(TimeField::None, {});
    setEndTime(withMinuteOfDay(m_endTime, minutes));
}

QString CreateEventViewModel::dateText() const
{
    return DateFormat::weekdayDayMonth(m_startTime.toLocalTime().date());
}

QString CreateEventViewModel::durationCaption() const
{
    return qtTrId("create-event-duration-caption-format").arg(DurationFormat::hoursMinutes(m_startTime.secsTo(m_endTime)));
}

void CreateEventViewModel::setRepeatOption(RepeatOption option)
{
    if (option == m_repeatOption)
        return;
    m_repeatOption = option;
    // Switching to weekly with no days picks the start's weekday, so the form stays valid: a
    // Wednesday start gives {Wednesday}. Days picked earlier are kept.
    if (option == RepeatOption::Week && m_recurringWeekdays.isEmpty())
        m_recurringWeekdays = {Weekday::fromQt(m_startTime.toLocalTime().date().dayOfWeek())};
    Q_EMIT repeatChanged();
    updateValidity();
}

QStringList CreateEventViewModel::repeatOptionLabelKeys()
{
    QStringList keys;
    for (const RepeatOption option : allRepeatOptions())
        keys.append(QString::fromLatin1(labelKey(option)));
    return keys;
}

QList<int> CreateEventViewModel::recurringWeekdaysList() const
{
    QList<int> days;
    // A QSet has no fixed order, so the days are sorted to give QML a stable ascending list.
    for (const qint64 day : m_recurringWeekdays)
        days.append(int(day));
    std::sort(days.begin(), days.end());
    return days;
}

QList<int> CreateEventViewModel::weekdayDisplayOrder()
{
    return RecurrenceSummaryUtil::weekdayDisplayOrder();
}

void CreateEventViewModel::toggleWeekday(int weekday)
{
    // Values that Weekday rejects are ignored without any signal.
    if (!Weekday::isValid(weekday))
        return;
    // remove returns false when the day is absent, in which case it is inserted, which makes the
    // call a toggle.
    if (!m_recurringWeekdays.remove(weekday))
        m_recurringWeekdays.insert(weekday);
    Q_EMIT repeatChanged();
    updateValidity();
}

QString CreateEventViewModel::weekdayLetter(int weekday) const
{
    if (!Weekday::isValid(weekday))
        return {};
    // Uses the current locale's narrow form, usually one letter.
    return QLocale().standaloneDayName(Weekday::toQt(weekday), QLocale::NarrowFormat);
}

QString CreateEventViewModel::weekdayName(int weekday) const
{
    if (!Weekday::isValid(weekday))
        return {};
    return QLocale().standaloneDayName(Weekday::toQt(weekday), QLocale::LongFormat);
}

bool CreateEventViewModel::showsWeekdayChips() const
{
    return frequency() == MeetRecurrenceFrequency::weekly;
}

bool CreateEventViewModel::showsSelectDayHint() const
{
    return showsWeekdayChips() && m_recurringWeekdays.isEmpty();
}

std::optional<QString> CreateEventViewModel::repeatSummary() const
{
    return RecurrenceSummaryUtil::summary(frequency(), m_recurringWeekdays);
}

bool CreateEventViewModel::isValid() const
{
    if (m_title.trimmed().isEmpty())
        return false;
    // The end must fall strictly after the start; equal times are invalid.
    if (!m_startTime.isValid() || !m_endTime.isValid() || m_endTime <= m_startTime)
        return false;
    // Only weekly needs at least one day; other frequencies ignore the set.
    return frequency() != MeetRecurrenceFrequency::weekly || !m_recurringWeekdays.isEmpty();
}

void CreateEventViewModel::updateValidity()
{
    const bool valid = isValid();
    if (valid == m_isValid)
        return;
    m_isValid = valid;
    Q_EMIT validityChanged();
}

EventFormValues CreateEventViewModel::values() const
{
    // Weekdays are sent only for weekly, so days left over from an earlier weekly choice are not
    // saved. The title is trimmed, matching the validity check.
    const bool weekly = frequency() == MeetRecurrenceFrequency::weekly;
    return EventFormValues{
        .title = m_title.trimmed(),
        .description = m_description,
        .start = m_startTime,
        .end = m_endTime,
        .frequency = frequency(),
        .weekdays = weekly ? m_recurringWeekdays : QSet<qint64>(),
    };
}

void CreateEventViewModel::save()
{
    // Blocks a second save while one is running, and any save of an invalid form.
    if (m_isSaving || !isValid())
        return;
    if (!m_onSave) {
        qCWarning(lcEventForm) << "the event form has no save action";
        return;
    }
    // The task is not awaited, so save returns while the action is still pending.
    runSave();
}

QCoro::Task<> CreateEventViewModel::runSave()
{
    setErrorMessage(std::nullopt);
    setSaving(true);
    // The action belongs to the opener and outlives a closed form.
    const EventSaveAction action = m_onSave;
    // Watches whether the form is destroyed while the action is awaited.
    QPointer<CreateEventViewModel> self(this);
    const std::optional<QString> error = co_await action(values());
    // After the await the object may be gone, and touching members would then use freed memory.
    if (!self)
        co_return;
    if (error) {
        setErrorMessage(error);
    } else {
        Q_EMIT saved();
        // A handler of saved may destroy the form, so the pointer is checked again before
        // setSaving.
        if (!self)
            co_return;
    }
    setSaving(false);
}

void CreateEventViewModel::setErrorMessage(const std::optional<QString> &message)
{
    // Two nullopt values compare equal, so clearing an absent error emits nothing.
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void CreateEventViewModel::setSaving(bool saving)
{
    if (saving == m_isSaving)
        return;
    m_isSaving = saving;
    Q_EMIT isSavingChanged();
}

QString CreateEventViewModel::timeOfDayText(int minuteOfDay) const
{
    // Clamps the same way withMinuteOfDay does: 1500 shows as 23:59.
    minuteOfDay = std::clamp(minuteOfDay, 0, minutesPerDay - 1);
    return DateFormat::hourMinute(QTime(minuteOfDay / 60, minuteOfDay % 60));
}

int CreateEventViewModel::parseTimeOfDay(const QString &text, int fallback) const
{
    const std::optional<QTime> time = DateFormat::parseHourMinute(text);
    // Text that cannot be parsed gives the caller's fallback, not an error.
    return time ? time->hour() * 60 + time->minute() : fallback;
}

bool CreateEventViewModel::enterStartTime(const QString &text)
{
    return enterTime(TimeField::Start, text);
}

bool CreateEventViewModel::enterEndTime(const QString &text)
{
    return enterTime(TimeField::End, text);
}

bool CreateEventViewModel::enterTime(TimeField field, const QString &text)
{
    const std::optional<QTime> time = DateFormat::parseHourMinute(text);
    // Unreadable text leaves the time unchanged, marks only this field as refused, and returns
    // false so the caller can keep the text.
    if (!time) {
        // An example in the locale's own form: the start of a quarter past
        // one in the afternoon reads "1:15 PM" or "13:15".
        setRefusedTime(field, qtTrId("create-event-time-unreadable").arg(text.simplified(), timeOfDayText(13 * 60 + 15)));
        return false;
    }
    // For example, "1:15 PM" parses to 13 × 60 + 15 = 795 minutes.
    const int minutes = time->hour() * 60 + time->minute();
    if (field == TimeField::Start)
        setStartMinuteOfDay(minutes);
    else
        setEndMinuteOfDay(minutes);
    if (m_refusedTime == field)
        setRefusedTime(TimeField::None, {});
    return true;
}

void CreateEventViewModel::setRefusedTime(TimeField field, const QString &message)
{
    // Setting the same field and message again emits nothing.
    if (field == m_refusedTime && message == m_timeEntryError)
        return;
    m_refusedTime = field;
    m_timeEntryError = message;
    Q_EMIT timeEntryChanged();
}

} // namespace tollis::app
