/*
 * Turns one ScheduleWidgetEntry into everything the widget draws, using the chosen family,
 * appearance, accent, zone and locale. Each setter stores its input and calls refresh(). Family,
 * appearance and accent skip the call when the value is unchanged. refresh() works out the day,
 * sorts the meetings into all-day and timed ones, and fills the all-day model. It then calls
 * updateVisibleMeetings(), which cuts the timed list to the rows that fit and emits listChanged;
 * refresh() then emits changed. The view's measurements (list space, overflow line height) only
 * re-run updateVisibleMeetings(), and the chevron and menu methods only emit requests for the
 * host.
 */
#include "ScheduleWidgetViewModel.h"

#include "ScheduleWidgetColor.h"
#include "ScheduleWidgetDayOffsetStore.h"
#include "ScheduleWidgetFormat.h"
#include "ShowNextScheduleDayIntent.h"
#include "ShowPreviousScheduleDayIntent.h"

#include <HexColor.h>

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tollis::widget {

namespace {

// Reads a hex text through HexColor; a text that does not parse gives an invalid QColor.
QColor colorOf(const char *hex)
{
    // Both brand texts are six digits, so the reading never fails here.
    const auto rgb = meetings::HexColor::parse(QString::fromLatin1(hex));
    return rgb ? QColor::fromRgb(rgb->red, rgb->green, rgb->blue) : QColor();
}

// The moment a meeting ends; its start when the length is not a number.
QDateTime endOf(const meetings::MeetEntity &meeting)
{
    // A NaN or infinite length counts as zero, so the meeting ends at its start.
    const double seconds = std::isfinite(meeting.metDuration) ? meeting.metDuration : 0.0;
    // Clamping to ±9e15 seconds keeps the millisecond product under the qint64 limit before
    // llround, e.g. 1800 s becomes 1,800,000 ms.
    return meeting.metDate.addMSecs(qint64(std::llround(std::clamp(seconds, -9.0e15, 9.0e15) * 1000.0)));
}

} // namespace

// Without a QGuiApplication the palette is not read and m_accent stays an invalid QColor.
ScheduleWidgetViewModel::ScheduleWidgetViewModel(QObject *parent)
    : QObject(parent)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        m_accent = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Fills both list models and the header values for the default empty entry before any setter
    // runs.
    refresh();
}

// No equality check here, so every entry resets the list models.
void ScheduleWidgetViewModel::setEntry(const ScheduleWidgetEntry &entry)
{
    m_entry = entry;
    refresh();
}

void ScheduleWidgetViewModel::setFamily(ScheduleWidgetFamily family)
{
    // An equal value neither re-derives nor emits.
    if (m_family == family)
        return;
    m_family = family;
    refresh();
}

void ScheduleWidgetViewModel::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    refresh();
}

void ScheduleWidgetViewModel::setAccentColor(const QColor &accent)
{
    if (m_accent == accent)
        return;
    m_accent = accent;
    refresh();
}

// An empty function makes currentMoment() fall back to the clock.
void ScheduleWidgetViewModel::setNow(std::function<QDateTime()> now)
{
    m_now = std::move(now);
    refresh();
}

void ScheduleWidgetViewModel::setCalendar(const QTimeZone &calendar)
{
    // An invalid zone is replaced by the system zone, so later day conversions always have a valid
    // zone.
    m_calendar = calendar.isValid() ? calendar : QTimeZone::systemTimeZone();
    refresh();
}

void ScheduleWidgetViewModel::setLocale(const QLocale &locale)
{
    m_locale = locale;
    refresh();
}

// The login flag feeds no derived value, so only its own signal is emitted and refresh() is not
// called.
void ScheduleWidgetViewModel::setStartsAtLogin(bool startsAtLogin)
{
    if (m_startsAtLogin == startsAtLogin)
        return;
    m_startsAtLogin = startsAtLogin;
    Q_EMIT startsAtLoginChanged();
}

QDateTime ScheduleWidgetViewModel::currentMoment() const
{
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void ScheduleWidgetViewModel::refresh()
{
    // The day is taken in the calendar zone: 23:30 UTC falls on the next day in a UTC+2 zone.
    const QDate day = m_entry.date.toTimeZone(m_calendar).date();
    // An invalid date gives day 0 and an empty weekday name.
    m_dayNumber = day.isValid() ? day.day() : 0;
    m_weekdayName = day.isValid() ? ScheduleWidgetFormat::weekdayName(day, m_locale) : QString();

    // Today is decided once; a meeting of today passes while its end lies
    // strictly after the current moment. Any other day shows all of them.
    const QDateTime now = currentMoment();
    // An invalid day is never today, so every timed meeting of such an entry passes.
    const bool entryIsToday = day.isValid() && day == now.toTimeZone(m_calendar).date();
    m_timedMeetings.clear();
    QList<meetings::MeetEntity> allDay;
    for (const meetings::MeetEntity &meeting : m_entry.meetings) {
        if (meeting.metIsAllDay)
            allDay.append(meeting);
        else if (!entryIsToday || endOf(meeting) > now)
            m_timedMeetings.append(meeting);
    }

    // Style fields go in declaration order: short time only for the small family, then zone,
    // accent as fallback, background and text.
    m_allDayMeetings.setMeetings(allDay, {isSmall(), m_calendar, m_accent, backgroundColor(), primaryTextColor()});
    // Must follow the all-day update, because listHeight() reads showsAllDaySection(), which reads
    // the all-day model.
    updateVisibleMeetings();
    // Emitted after listChanged, once both models hold the new rows.
    Q_EMIT changed();
}

void ScheduleWidgetViewModel::updateVisibleMeetings()
{
    // Takes the first visibleEventCount() timed meetings in entry order; that count never exceeds
    // the list's size.
    m_visibleMeetings.setMeetings(m_timedMeetings.mid(0, visibleEventCount()),
                                  {isSmall(), m_calendar, m_accent, backgroundColor(), primaryTextColor()});
    Q_EMIT listChanged();
}

void ScheduleWidgetViewModel::setListSpace(qreal space)
{
    // The exact comparison skips updating the models again when the view reports the same
    // measurement.
    if (m_listSpace == space)
        return;
    m_listSpace = space;
    updateVisibleMeetings();
}

void ScheduleWidgetViewModel::setOverflowLineHeight(qreal height)
{
    if (m_overflowLineHeight == height)
        return;
    m_overflowLineHeight = height;
    updateVisibleMeetings();
}

QColor ScheduleWidgetViewModel::brandColor() const
{
    // The hex text is chosen by appearance each time; no colour is cached.
    return colorOf(m_dark ? brandHexDark : brandHexLight);
}

QColor ScheduleWidgetViewModel::brandTextColor() const
{
    return readableText(brandColor(), backgroundColor(), primaryTextColor());
}

QColor ScheduleWidgetViewModel::backgroundColor() const
{
    return m_dark ? QColor(Qt::black) : QColor(Qt::white);
}

QColor ScheduleWidgetViewModel::primaryTextColor() const
{
    return m_dark ? QColor(Qt::white) : QColor(Qt::black);
}

QColor ScheduleWidgetViewModel::secondaryTextColor() const
{
    // The dimmed label colour of either appearance.
    QColor colour = primaryTextColor();
    // The same dimmed alpha is used in both appearances.
    colour.setAlphaF(0.55f);
    return colour;
}

QColor ScheduleWidgetViewModel::separatorColor() const
{
    // Gray at 30% alpha whatever the appearance.
    QColor colour(Qt::gray);
    colour.setAlphaF(0.3f);
    return colour;
}

QString ScheduleWidgetViewModel::dayNumberText() const
{
    return ScheduleWidgetFormat::dayNumberText(m_dayNumber);
}

int ScheduleWidgetViewModel::badgePixelSize() const
{
    return isSmall() ? 14 : 16;
}

bool ScheduleWidgetViewModel::showsPreviousDayButton() const
{
    // The previous-day button hides once the stored offset reaches -maxOffset; the next-day button
    // mirrors this at +maxOffset.
    return m_entry.dayOffset > -ScheduleWidgetDayOffsetStore::maxOffset;
}

bool ScheduleWidgetViewModel::showsNextDayButton() const
{
    return m_entry.dayOffset < ScheduleWidgetDayOffsetStore::maxOffset;
}

QString ScheduleWidgetViewModel::previousDayTitle() const
{
    return qtTrId(ShowPreviousScheduleDayIntent::titleKey);
}

QString ScheduleWidgetViewModel::nextDayTitle() const
{
    return qtTrId(ShowNextScheduleDayIntent::titleKey);
}

int ScheduleWidgetViewModel::headerBottomPadding() const
{
    // The extra 25 pixels apply only to the large family when it has no all-day section.
    return m_family == ScheduleWidgetFamily::systemLarge && !showsAllDaySection() ? 25 : 10;
}

int ScheduleWidgetViewModel::maxVisibleEvents() const
{
    // Extra-large leaves the switch and gets 7, as would any value outside the enum.
    switch (m_family) {
    case ScheduleWidgetFamily::systemSmall:
    case ScheduleWidgetFamily::systemMedium:
        return 3;
    case ScheduleWidgetFamily::systemLarge:
        return 8;
    case ScheduleWidgetFamily::systemExtraLarge:
        break;
    }
    return 7;
}

// Example for a medium widget (no all-day section), 3 rows and a 14-pixel line: 3·24 + 2·(4+1) =
// 82, plus 14, plus 3 gaps of 4 makes 108.
qreal ScheduleWidgetViewModel::listHeight(int rows, bool withOverflowLine) const
{
    // The view's column: the separator under the all-day section, each row
    // with the separator that follows all but the last, then the line.
    constexpr int separator = 1;
    qreal height = 0;
    int children = 0;
    if (showsAllDaySection()) {
        height += separator;
        ++children;
    }
    if (rows > 0) {
        // Each gap between rows holds a separator with listSpacing above it; the gap below it is
        // counted later with the other children.
        height += rows * cardHeight() + (rows - 1) * (listSpacing() + separator);
        children += rows;
    }
    if (withOverflowLine) {
        height += m_overflowLineHeight;
        ++children;
    }
    // There are children−1 gaps between children; with no children there are none.
    return height + std::max(0, children - 1) * listSpacing();
}

int ScheduleWidgetViewModel::visibleEventCount() const
{
    const int wanted = int(std::min<qsizetype>(m_timedMeetings.size(), maxVisibleEvents()));
    // A negative space means the view has not measured yet.
    if (m_listSpace < 0)
        return wanted;
    // Rows give way so that the overflow line stays inside the widget.
    for (int rows = wanted; rows > 0; --rows) {
        if (listHeight(rows, rows < m_timedMeetings.size()) <= m_listSpace)
            return rows;
    }
    // When not even one row fits, every timed meeting counts as overflow.
    return 0;
}

qint64 ScheduleWidgetViewModel::overflowCount() const
{
    // Reads the visible model, so the result holds only after updateVisibleMeetings() has run.
    return m_timedMeetings.size() - m_visibleMeetings.meetings().size();
}

int ScheduleWidgetViewModel::overflowCountAsInt() const
{
    // Clamped for the int-typed QML property.
    return int(std::min<qint64>(overflowCount(), std::numeric_limits<int>::max()));
}

QString ScheduleWidgetViewModel::overflowText() const
{
    return ScheduleWidgetFormat::overflowText(overflowCount());
}

bool ScheduleWidgetViewModel::showsAllDaySection() const
{
    // The all-day section shows only in the large and extra-large families, and only when there
    // are all-day meetings.
    return !m_allDayMeetings.meetings().isEmpty() && m_family != ScheduleWidgetFamily::systemSmall
        && m_family != ScheduleWidgetFamily::systemMedium;
}

QString ScheduleWidgetViewModel::allDayHeading() const
{
    return qtTrId("schedule-widget-all-day");
}

QString ScheduleWidgetViewModel::stateMessage() const
{
    // An access error takes precedence over the empty-day message.
    return m_entry.hasAccessError ? qtTrId("schedule-widget-no-permission") : qtTrId("schedule-widget-empty-state");
}

int ScheduleWidgetViewModel::cardHeight() const
{
    return isSmall() ? 18 : 24;
}

bool ScheduleWidgetViewModel::showsDuration() const
{
    // Only the small family hides durations.
    return !isSmall();
}

int ScheduleWidgetViewModel::rowSpacing() const
{
    return isSmall() ? 3 : 6;
}

int ScheduleWidgetViewModel::timePixelSize() const
{
    return isSmall() ? 8 : 10;
}

int ScheduleWidgetViewModel::titlePixelSize() const
{
    return isSmall() ? 10 : 12;
}

QString ScheduleWidgetViewModel::startAtLoginTitle() const
{
    return qtTrId("schedule-widget-menu-start-at-login");
}

QString ScheduleWidgetViewModel::closeTitle() const
{
    return qtTrId("schedule-widget-menu-close");
}

void ScheduleWidgetViewModel::showPreviousDay()
{
    // Checks the bounds again, so no request goes out past the offset limit even if the view calls
    // this anyway.
    if (showsPreviousDayButton())
        Q_EMIT previousDayRequested();
}

void ScheduleWidgetViewModel::showNextDay()
{
    if (showsNextDayButton())
        Q_EMIT nextDayRequested();
}

void ScheduleWidgetViewModel::toggleStartAtLogin()
{
    // Only emits the request; the host decides what to do with it.
    Q_EMIT startAtLoginToggleRequested();
}

void ScheduleWidgetViewModel::close()
{
    // Only emits the request; main() connects it to quitting.
    Q_EMIT closeRequested();
}

} // namespace tollis::widget
