#include "MeetDetailViewModel.h"

#include "AppClock.h"
#include "Color.h"
#include "DateFormat.h"
#include "LinkOpener.h"
#include "RecurrenceSummaryUtil.h"

#include <AppCreatedEventsStore.h>
#include <MeetAlarmUtil.h>
#include <SystemAppearance.h>

#include "RichText/RichText.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace tollis::app {

using meetings::MeetEntity;
using meetings::MeetSource;
namespace RichText = platform::RichText;

namespace {

// Descriptions are imported on a pool of their own, so that details opened
// one after another never hold up the day loads of the shared pool. Never
// destroyed: at quitting, imports not yet started are dropped and one
// under way (each is bounded) is given a moment to end.
QThreadPool *descriptionPool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(2);
        if (auto *app = QCoreApplication::instance()) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [made] {
                made->clear();
                made->waitForDone(500);
            });
        }
        return made;
    }();
    return pool;
}

struct Description
{
    QString richText;
    QString plainText;
    std::optional<QUrl> firstLink;
};

// How much of a description the detail shows: some pages of text. Laying
// out far more would hold up the window for a text nobody reads in a
// popover.
constexpr qsizetype kMaxShownDescription = 20000;

// The description as shown, its text for screen readers, and the first
// link a reader sees in it.
Description describe(const QString &description, const QColor &linkColor)
{
    if (description.isEmpty())
        return {};
    const platform::AttributedText text =
        RichText::shortened(RichText::attributedText(description, linkColor), kMaxShownDescription);
    return Description{RichText::toDisplayHtml(text), text.plainText(), RichText::firstLink(text)};
}

} // namespace

MeetDetailViewModel::MeetDetailViewModel(QObject *parent)
    : QObject(parent)
{
}

void MeetDetailViewModel::setMeet(const MeetEntity &meet)
{
    const bool sameMeeting = m_meetingGeneration > 0 && meet.metId == m_meet.metId;
    if (sameMeeting && meet == m_meet)
        return;
    if (sameMeeting && meet.metDescription != m_meet.metDescription) {
        // Until the new text is imported, none of the old one's is shown or opened.
        m_state.descriptionRichText.clear();
        m_state.descriptionPlainText.clear();
        m_state.descriptionLink.reset();
        Q_EMIT stateChanged();
    }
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
    // The rules read the settings file.
    // The futures are named locals: GCC's coroutines mishandle temporaries
    // in a co_await expression.
    QFuture<State> reading = QtConcurrent::run([meet, now] {
        State read;
        read.isEditable = meet.metSource == MeetSource::backend
                          || AppCreatedEventsStore::contains(meet.metOriginalIdentifier);
        read.showsAlarmControls = MeetAlarmUtil::isAlarmEligible(meet, now);
        read.isAlarmSet = MeetAlarmUtil::isAlarmSetSync(meet);
        return read;
    });
    QFuture<Description> importing = QtConcurrent::run(descriptionPool(), [description = meet.metDescription, linkColor] {
        return describe(description, linkColor);
    });
    State state = co_await reading;
    const Description description = co_await importing;
    state.descriptionRichText = description.richText;
    state.descriptionPlainText = description.plainText;
    state.descriptionLink = description.firstLink;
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
    return m_state.descriptionLink && LinkOpener::open(*m_state.descriptionLink);
}

bool MeetDetailViewModel::openMeetingLink()
{
    return m_meet.metUrl && LinkOpener::open(*m_meet.metUrl);
}

} // namespace tollis::app
