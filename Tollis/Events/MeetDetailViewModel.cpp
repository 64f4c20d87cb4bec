#include "MeetDetailViewModel.h"

#include "AppClock.h"
#include "Color.h"
#include "DateFormat.h"
#include "LinkOpener.h"
#include "RecurrenceSummaryUtil.h"

#include <AppCreatedEventsStore.h>
#include <MeetAlarmUtil.h>
#include <SystemAppearance.h>

#include "RichText/LinkDetector.h"
#include "RichText/RichText.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

using meetings::MeetEntity;
using meetings::MeetSource;
namespace RichText = platform::RichText;

MeetDetailViewModel::MeetDetailViewModel(QObject *parent)
    : QObject(parent)
{
}

void MeetDetailViewModel::setMeet(const MeetEntity &meet)
{
    const bool sameMeeting = m_meetingGeneration > 0 && meet.metId == m_meet.metId;
    if (sameMeeting && meet == m_meet)
        return;
    m_meet = meet;
    if (!sameMeeting) {
        // Another meeting: nothing of the last one's state applies to it.
        ++m_meetingGeneration;
        m_state = State{};
        m_isLoaded = false;
        m_isAlarmSet = false;
        m_isTogglingAlarm = false;
        Q_EMIT stateChanged();
        Q_EMIT alarmChanged();
    }
    Q_EMIT meetChanged();
    load(!sameMeeting);
}

void MeetDetailViewModel::setMeetVariant(const QVariant &meet)
{
    if (meet.canConvert<MeetEntity>() && meet.metaType() == QMetaType::fromType<MeetEntity>())
        setMeet(meet.value<MeetEntity>());
}

void MeetDetailViewModel::refresh()
{
    if (m_meetingGeneration > 0)
        load(false);
}

QCoro::Task<> MeetDetailViewModel::load(bool readAlarm)
{
    const quint64 generation = ++m_generation;
    const MeetEntity meet = m_meet;
    const QDateTime now = AppClock::now().toUTC();
    const QColor linkColor = RichText::standardLinkColor(meetings::SystemAppearance::isDark());
    QPointer<MeetDetailViewModel> self(this);
    // The rules read the settings file; the import can be long for a long
    // description.
    // The future is a named local: GCC's coroutines mishandle temporaries
    // in a co_await expression.
    QFuture<State> reading = QtConcurrent::run([meet, now, linkColor] {
        State read;
        read.isEditable = meet.metSource == MeetSource::backend
                          || AppCreatedEventsStore::contains(meet.metOriginalIdentifier);
        read.showsAlarmControls = MeetAlarmUtil::isAlarmEligible(meet, now);
        read.isAlarmSet = MeetAlarmUtil::isAlarmSetSync(meet);
        if (!meet.metDescription.isEmpty())
            read.descriptionRichText = RichText::toDisplayHtml(RichText::attributedText(meet.metDescription, linkColor));
        return read;
    });
    const State state = co_await reading;
    if (!self || generation != m_generation)
        co_return;
    m_state = state;
    m_isLoaded = true;
    if (readAlarm && !m_isTogglingAlarm && m_isAlarmSet != state.isAlarmSet) {
        m_isAlarmSet = state.isAlarmSet;
        Q_EMIT alarmChanged();
    }
    Q_EMIT stateChanged();
    Q_EMIT loaded();
}

QString MeetDetailViewModel::timeRangeText() const
{
    if (m_meet.metIsAllDay)
        return DateFormat::monthDay(m_meet.metDate.toLocalTime().date());
    return DateFormat::hourMinute(m_meet.metDate.toLocalTime().time()) + QStringLiteral(" – ")
           + DateFormat::hourMinute(m_meet.endDate().toLocalTime().time());
}

QString MeetDetailViewModel::repeatSummary() const
{
    return RecurrenceSummaryUtil::summary(m_meet.metRecurrenceFrequency, m_meet.metRecurringWeekdays).value_or(QString());
}

QColor MeetDetailViewModel::color() const
{
    return Color::fromHex(m_meet.metColor.hexValue);
}

QString MeetDetailViewModel::linkText() const
{
    return m_meet.metUrl ? m_meet.metUrl->toString() : QString();
}

void MeetDetailViewModel::toggleAlarm()
{
    if (m_isTogglingAlarm || !m_isLoaded || !m_state.showsAlarmControls)
        return;
    runToggle();
}

QCoro::Task<> MeetDetailViewModel::runToggle()
{
    const quint64 meeting = m_meetingGeneration;
    const MeetEntity meet = m_meet;
    QPointer<MeetDetailViewModel> self(this);
    setToggling(true);
    if (m_isAlarmSet) {
        // A cancel cannot fail: the button shows it at once.
        m_isAlarmSet = false;
        Q_EMIT alarmChanged();
        QFuture<void> cancelling = QtConcurrent::run([meet] { MeetAlarmUtil::cancelAlarm(meet); });
        co_await cancelling;
    } else {
        QFuture<bool> arming = QtConcurrent::run([meet] { return MeetAlarmUtil::setAlarm(meet); });
        const bool armed = co_await arming;
        if (!self)
            co_return;
        if (meeting == m_meetingGeneration && armed != m_isAlarmSet) {
            m_isAlarmSet = armed;
            Q_EMIT alarmChanged();
        }
    }
    if (!self || meeting != m_meetingGeneration)
        co_return;
    setToggling(false);
}

void MeetDetailViewModel::setToggling(bool toggling)
{
    if (toggling == m_isTogglingAlarm)
        return;
    m_isTogglingAlarm = toggling;
    Q_EMIT alarmChanged();
}

bool MeetDetailViewModel::openDescriptionLink()
{
    const auto link = platform::LinkDetector::firstMatch(m_meet.metDescription);
    return link && LinkOpener::open(link->url);
}

bool MeetDetailViewModel::openMeetingLink()
{
    return m_meet.metUrl && LinkOpener::open(*m_meet.metUrl);
}

} // namespace tollis::app
