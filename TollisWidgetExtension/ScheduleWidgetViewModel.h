#pragma once

#include "ScheduleWidgetEntry.h"
#include "ScheduleWidgetFamily.h"
#include "ScheduleWidgetMeetingListModel.h"

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QTimeZone>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tollis::widget {

// Everything the widget draws for one entry in one family and appearance:
// the header (chevrons, weekday and day), which meetings count as timed and
// which as all-day, how many rows fit and how many are left over, the
// state message, sizes and colours. ScheduleWidgetView.qml only lays these
// out. The source of truth is the entry the host hands over; the values are
// derived again whenever the entry, the family, the appearance or `now`
// changes. The chevrons and the context menu only ask the host to act.
class ScheduleWidgetViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the widget host")

    Q_PROPERTY(QColor brandTextColor READ brandTextColor NOTIFY changed)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed)
    Q_PROPERTY(QColor primaryTextColor READ primaryTextColor NOTIFY changed)
    Q_PROPERTY(QColor secondaryTextColor READ secondaryTextColor NOTIFY changed)
    Q_PROPERTY(QColor separatorColor READ separatorColor NOTIFY changed)

    Q_PROPERTY(QString weekdayName READ weekdayName NOTIFY changed)
    Q_PROPERTY(QString dayNumberText READ dayNumberText NOTIFY changed)
    Q_PROPERTY(int badgePixelSize READ badgePixelSize NOTIFY changed)
    Q_PROPERTY(bool showsPreviousDayButton READ showsPreviousDayButton NOTIFY changed)
    Q_PROPERTY(bool showsNextDayButton READ showsNextDayButton NOTIFY changed)
    Q_PROPERTY(QString previousDayTitle READ previousDayTitle NOTIFY changed)
    Q_PROPERTY(QString nextDayTitle READ nextDayTitle NOTIFY changed)
    Q_PROPERTY(int headerBottomPadding READ headerBottomPadding NOTIFY changed)

    Q_PROPERTY(bool showsAllDaySection READ showsAllDaySection NOTIFY changed)
    Q_PROPERTY(QString allDayHeading READ allDayHeading NOTIFY changed)
    Q_PROPERTY(ScheduleWidgetMeetingListModel *allDayMeetings READ allDayMeetingsModel CONSTANT)

    Q_PROPERTY(bool showsEmptyState READ showsEmptyState NOTIFY changed)
    Q_PROPERTY(QString stateMessage READ stateMessage NOTIFY changed)

    Q_PROPERTY(ScheduleWidgetMeetingListModel *visibleMeetings READ visibleMeetingsModel CONSTANT)
    Q_PROPERTY(int overflowCount READ overflowCountAsInt NOTIFY listChanged)
    // What the view measures: the height left for the event list below the
    // header and the all-day section, and the overflow line's height. Rows
    // that would push the list past that space are counted as overflow.
    Q_PROPERTY(qreal listSpace READ listSpace WRITE setListSpace NOTIFY listChanged)
    Q_PROPERTY(qreal overflowLineHeight READ overflowLineHeight WRITE setOverflowLineHeight NOTIFY listChanged)
    Q_PROPERTY(int listSpacing READ listSpacing CONSTANT)
    Q_PROPERTY(QString overflowText READ overflowText NOTIFY listChanged)
    Q_PROPERTY(int cardHeight READ cardHeight NOTIFY changed)
    Q_PROPERTY(bool showsDuration READ showsDuration NOTIFY changed)
    Q_PROPERTY(int rowSpacing READ rowSpacing NOTIFY changed)
    Q_PROPERTY(int timePixelSize READ timePixelSize NOTIFY changed)
    Q_PROPERTY(int titlePixelSize READ titlePixelSize NOTIFY changed)

    Q_PROPERTY(bool startsAtLogin READ startsAtLogin NOTIFY startsAtLoginChanged)
    Q_PROPERTY(QString startAtLoginTitle READ startAtLoginTitle NOTIFY changed)
    Q_PROPERTY(QString closeTitle READ closeTitle NOTIFY changed)

public:
    // The brand colour's texts in the dark and the light appearance.
    static constexpr const char *brandHexDark = "696F9B";
    static constexpr const char *brandHexLight = "5CC2C6";

    explicit ScheduleWidgetViewModel(QObject *parent = nullptr);

    // The entry to draw; the derived values follow at once.
    void setEntry(const ScheduleWidgetEntry &entry);
    [[nodiscard]] const ScheduleWidgetEntry &entry() const { return m_entry; }
    void setFamily(ScheduleWidgetFamily family);
    [[nodiscard]] ScheduleWidgetFamily family() const { return m_family; }
    void setDark(bool dark);
    [[nodiscard]] bool isDark() const { return m_dark; }
    // The colour of a meeting whose colour text does not read.
    void setAccentColor(const QColor &accent);
    // The current moment (the clock when empty), the zone of days and
    // times, and the locale of the weekday name.
    void setNow(std::function<QDateTime()> now);
    void setCalendar(const QTimeZone &calendar);
    void setLocale(const QLocale &locale);
    void setStartsAtLogin(bool startsAtLogin);
    // Negative until the view has measured: then only the family's row
    // limit applies.
    void setListSpace(qreal space);
    [[nodiscard]] qreal listSpace() const { return m_listSpace; }
    void setOverflowLineHeight(qreal height);
    [[nodiscard]] qreal overflowLineHeight() const { return m_overflowLineHeight; }
    // Between the list's children, and between a row and its separator.
    [[nodiscard]] static constexpr int listSpacing() { return 4; }

    // Derives everything again (also after a language change).
    void refresh();

    [[nodiscard]] QColor brandColor() const;
    // The brand colour in the shade that reads on the background: the
    // header's weekday name and its chevrons.
    [[nodiscard]] QColor brandTextColor() const;
    [[nodiscard]] QColor backgroundColor() const;
    [[nodiscard]] QColor primaryTextColor() const;
    [[nodiscard]] QColor secondaryTextColor() const;
    [[nodiscard]] QColor separatorColor() const;

    [[nodiscard]] int dayNumber() const { return m_dayNumber; }
    [[nodiscard]] QString weekdayName() const { return m_weekdayName; }
    [[nodiscard]] QString dayNumberText() const;
    [[nodiscard]] int badgePixelSize() const;
    [[nodiscard]] bool showsPreviousDayButton() const;
    [[nodiscard]] bool showsNextDayButton() const;
    [[nodiscard]] QString previousDayTitle() const;
    [[nodiscard]] QString nextDayTitle() const;
    [[nodiscard]] int headerBottomPadding() const;

    [[nodiscard]] const QList<meetings::MeetEntity> &timedMeetings() const { return m_timedMeetings; }
    [[nodiscard]] const QList<meetings::MeetEntity> &allDayMeetings() const { return m_allDayMeetings.meetings(); }
    [[nodiscard]] const QList<meetings::MeetEntity> &visibleMeetings() const { return m_visibleMeetings.meetings(); }
    [[nodiscard]] ScheduleWidgetMeetingListModel *allDayMeetingsModel() { return &m_allDayMeetings; }
    [[nodiscard]] ScheduleWidgetMeetingListModel *visibleMeetingsModel() { return &m_visibleMeetings; }
    [[nodiscard]] int maxVisibleEvents() const;
    // The rows shown: the family's limit, fewer when they do not fit.
    [[nodiscard]] int visibleEventCount() const;
    [[nodiscard]] qint64 overflowCount() const;
    [[nodiscard]] int overflowCountAsInt() const;
    [[nodiscard]] QString overflowText() const;
    [[nodiscard]] bool showsEmptyState() const { return m_timedMeetings.isEmpty(); }
    [[nodiscard]] bool showsAllDaySection() const;
    [[nodiscard]] QString allDayHeading() const;
    [[nodiscard]] QString stateMessage() const;

    [[nodiscard]] int cardHeight() const;
    [[nodiscard]] bool showsDuration() const;
    [[nodiscard]] int rowSpacing() const;
    [[nodiscard]] int timePixelSize() const;
    [[nodiscard]] int titlePixelSize() const;

    [[nodiscard]] bool startsAtLogin() const { return m_startsAtLogin; }
    [[nodiscard]] QString startAtLoginTitle() const;
    [[nodiscard]] QString closeTitle() const;

    // The chevrons and the menu; the host acts on the signals.
    Q_INVOKABLE void showPreviousDay();
    Q_INVOKABLE void showNextDay();
    Q_INVOKABLE void toggleStartAtLogin();
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();
    // The rows shown and the overflow line; apart from `changed`, so that
    // what the view measures for the list never depends on the list.
    void listChanged();
    void startsAtLoginChanged();
    void previousDayRequested();
    void nextDayRequested();
    void startAtLoginToggleRequested();
    void closeRequested();

private:
    [[nodiscard]] QDateTime currentMoment() const;
    [[nodiscard]] bool isSmall() const { return m_family == ScheduleWidgetFamily::systemSmall; }
    // The event list's height with `rows` rows, with or without the line.
    [[nodiscard]] qreal listHeight(int rows, bool withOverflowLine) const;
    void updateVisibleMeetings();

    ScheduleWidgetEntry m_entry;
    ScheduleWidgetFamily m_family = ScheduleWidgetFamily::systemMedium;
    bool m_dark = false;
    QColor m_accent;
    std::function<QDateTime()> m_now;
    QTimeZone m_calendar = QTimeZone::systemTimeZone();
    QLocale m_locale;
    bool m_startsAtLogin = false;
    qreal m_listSpace = -1;
    qreal m_overflowLineHeight = 0;

    int m_dayNumber = 0;
    QString m_weekdayName;
    QList<meetings::MeetEntity> m_timedMeetings;
    ScheduleWidgetMeetingListModel m_visibleMeetings;
    ScheduleWidgetMeetingListModel m_allDayMeetings;
};

} // namespace tollis::widget
